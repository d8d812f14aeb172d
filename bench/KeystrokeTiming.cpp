/*
 * Times keystrokes sent to a live search field, using two kinds of event filters. PaintWatch sits
 * on the field and on the list's viewport, and EventCounter sits on the whole application to tell
 * when a pass of the event loop delivered nothing. For each key, wall time runs until the required
 * paints have happened ("shown"), and the interface thread's processor time runs until the loop is
 * idle. settle runs before each pass over the keys, so work left from one run is not counted in
 * the next.
 */
#include "KeystrokeTiming.h"

#include "LibraryGenerator.h"
#include "PaintWatch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Every wait gives up after 60 s, so a field that never repaints cannot hang the benchmark.
constexpr qint64 patienceMs = 60'000;

// CLOCK_THREAD_CPUTIME_ID counts only the processor time of the calling thread, so time spent
// asleep in the event loop is left out; 2 s plus 500,000,000 ns gives 2500 ms.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the events the application delivers, to tell when a turn of the event loop found none.
class EventCounter : public QObject {
public:
    // Installed on the application, so it sees every event the process delivers; Qt removes the
    // filter when the counter is destroyed.
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    quint64 count = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++count;
        return false;
    }
};

// Stops after the first pass that delivered no event, or when patience runs out.
void runUntilIdle(EventCounter& events) {
    QElapsedTimer patience;
    patience.start();
    quint64 before = 0;
    do {
        before = events.count;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } while (events.count != before && patience.elapsed() < patienceMs);
}

} // namespace

void settle() {
    EventCounter events;
    runUntilIdle(events);
}

KeystrokeTimes typeAndErase(QWidget* field, QAbstractItemView* list, const std::function<bool()>& isSearching,
                            const QString& text, int runs) {
    PaintWatch fieldPainted(field);
    PaintWatch listPainted(list->viewport());
    bool rowsReset = false;
    // The lambda writes a local by reference, so the connection is removed before returning.
    const QMetaObject::Connection resets =
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, [&rowsReset] { rowsReset = true; });

    QList<int> keys;
    for (const QChar c : text)
        keys.append(c.unicode());
    // For "ab" the keys are 'a', 'b', Backspace, Backspace: one entry per letter typed and one per
    // letter erased.
    keys.append(QList<int>(text.size(), Qt::Key_Backspace));

    KeystrokeTimes times;
    for (int run = 0; run < runs; ++run) {
        settle();
        for (const int key : std::as_const(keys)) {
            fieldPainted.painted = false;
            listPainted.painted = false;
            rowsReset = false;
            QElapsedTimer shown;
            shown.start();
            const double threadStart = threadMilliseconds();
            // A new counter per key, installed before the click so runUntilIdle below counts the
            // events that this key causes.
            EventCounter events;
            if (key == Qt::Key_Backspace)
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClick(field, char(key));
            QElapsedTimer patience;
            patience.start();
            // Asleep while the search threads have the processors.
            while (isSearching() && patience.elapsed() < patienceMs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The list must be painted only when its model was reset and it is visible; a key that
            // leaves the rows alone needs only the field's paint.
            while (!(fieldPainted.painted && (listPainted.painted || !rowsReset || !list->isVisible())) &&
                   patience.elapsed() < patienceMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            // The shown figure is taken before draining the loop; the processor figure after, so
            // it includes follow-up work such as layout after the first paint.
            times.shownMs.append(double(shown.nsecsElapsed()) / 1e6);
            runUntilIdle(events);
            times.threadMs.append(threadMilliseconds() - threadStart);
        }
    }
    QObject::disconnect(resets);
    return times;
}

void printKeystrokes(const char* label, const KeystrokeTimes& times) {
    // An empty list gives 0 rather than dereferencing an end iterator.
    const auto slowest = [](const QList<double>& values) {
        return values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
    };
    std::printf("  %-44s shown %6.2f ms median, %6.2f ms slowest; interface thread %6.2f ms median, %6.2f ms "
                "slowest (%lld keys)\n",
                label, median(times.shownMs), slowest(times.shownMs), median(times.threadMs), slowest(times.threadMs),
                static_cast<long long>(times.shownMs.size()));
}
