// Figures for the version history's comparison of long texts: a prompt whose body and stored version
// have as many lines as the size, differing on every line. From the switch to the comparison until
// all of it is written in the sheet: how long that takes, and the longest the event loop is held
// meanwhile (the longest the sheet cannot answer).
//   CORVANTHINE_BENCH_SIZES  line counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per size, the median is printed (default 5)
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "core/ModelContext.h"
#include "core/Prompt.h"
#include "core/PromptVersion.h"
#include "core/ToastManager.h"
#include "core/UserDefaults.h"
#include "history/DiffContentView.h"
#include "history/TextDiffView.h"
#include "history/VersionHistoryView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qint64 patienceMs = 600'000;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

QString lines(int count, const QString& text) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(text.arg(i));
    return lines.join(QLatin1Char('\n'));
}

bool diffWritten(const VersionHistoryView& view) {
    const auto* diff = qobject_cast<const DiffContentView*>(view.findChild<QScrollArea*>("detailScroll")->widget());
    const TextDiffView* text = diff ? diff->findChild<TextDiffView*>() : nullptr;
    return text && text->isComplete();
}

void measure(int size, int runs) {
    QTemporaryDir folder;
    ModelContext context;
    UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    ToastManager toasts;
    auto prompt = std::make_shared<Prompt>(QStringLiteral("Long"), lines(size, QStringLiteral("line %1 as it was")));
    context.insert(prompt);
    auto version = std::make_shared<PromptVersion>(*prompt);
    prompt->appendVersion(version);
    context.insert(version);
    prompt->setBody(lines(size, QStringLiteral("line %1 as it is now")));
    std::printf("two texts of %d lines, different on every line\n", size);

    QList<double> totals, holds;
    for (int run = 0; run < runs; ++run) {
        VersionHistoryView view(prompt, context, defaults, toasts);
        view.resize(1000, 700);
        view.show();
        view.selectVersion(version);
        QCoreApplication::processEvents();

        QElapsedTimer total;
        total.start();
        QElapsedTimer turn;
        turn.start();
        view.setViewMode(VersionHistoryView::ViewMode::Diff);
        double longest = elapsedMs(turn);
        while (!diffWritten(view) && total.elapsed() < patienceMs) {
            turn.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, elapsedMs(turn));
        }
        totals.append(elapsedMs(total));
        holds.append(longest);
    }
    std::printf("  comparison shown in full:           %9.1f ms (median of %d)\n", median(totals), runs);
    std::printf("  longest hold of the event loop:     %9.2f ms median, %9.2f ms slowest\n", median(holds),
                *std::max_element(holds.cbegin(), holds.cend()));
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    return measureEverySize(measure);
}
