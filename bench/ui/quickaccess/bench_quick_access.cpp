// Figures for the quick-access panel over libraries of growing size. First what the user waits for:
// "translate" typed letter by letter into the real panel's search field and erased again, each key
// timed until the panel has drawn its rows (and the interface thread's own time per key, until it is
// idle again). Then the parts: building the search index, bringing it up to date after one edit,
// and what the panel's view model alone does on each keystroke (search, on the search threads when
// the library is large, then split the sections; no rows laid out or drawn) while typing a few
// queries letter by letter: common words, a title, a tag, a placeholder, and text that matches
// nothing; with every processor, and again on two.
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
#include "KeystrokeTiming.h"
#include "LibraryGenerator.h"
#include "PaintWatch.h"
#include "WidgetBenchmark.h"
#include "logic/prompts/Prompt.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/search/PromptOrdering.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessRowsView.h"
#include "ui/quickaccess/QuickAccessView.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <limits>
#include <sched.h>

namespace {

const QStringList typedQueries = {QStringLiteral("translate"), QStringLiteral("Prompt 4321"),
                                  QStringLiteral("tag 17"),    QStringLiteral("{{field3}}"),
                                  QStringLiteral("note"),      QStringLiteral("quarterly report")};

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void waitForWarmUp(LivePromptIndex& index) {
    // In the program the index is ready well before the first keystroke, and warmed up by then.
    if (index.isWarmingUp()) {
        QEventLoop loop;
        QObject::connect(&index, &LivePromptIndex::warmedUp, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// "translate" typed into the panel's search field and erased, key by key, as a person would: the
// panel opened as the shortcut opens it, over an index made ready first.
void typingIntoThePanel(ModelContext& context, const QTemporaryDir& folder, int runs) {
    QCoreApplication::sendPostedEvents();
    LivePromptIndex index(context);
    index.index();
    waitForWarmUp(index);
    UserDefaults defaults(folder.filePath(QStringLiteral("panel.ini")));
    ToastManager toasts;
    QuickAccessWindowManager manager(defaults, toasts);
    manager.setLibrary(&index);
    QElapsedTimer opening;
    opening.start();
    manager.show();
    QuickAccessView* view = manager.view();
    PaintWatch listPainted(view->list()->viewport());
    QElapsedTimer patience;
    patience.start();
    while (!listPainted.painted && patience.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openedMs = elapsedMs(opening);
    // The fade-in and the field's focus come before a person types.
    while ((manager.panel()->windowOpacity() < 1.0 || !view->searchField()->hasFocus()) && patience.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("  panel opened, rows drawn:     %8.2f ms\n", openedMs);
    QuickAccessViewModel& model = view->viewModel();
    const KeystrokeTimes times = typeAndErase(
        view->searchField(), view->list(), [&model] { return model.isSearching(); }, QStringLiteral("translate"), runs);
    printKeystrokes("panel: \"translate\" typed and erased", times);
    manager.close();
}

// Types each query letter by letter into a fresh panel over a fresh index (made on this thread, so
// its search threads take this thread's processors) and prints what each keystroke costs until the
// panel's rows are those of the text typed. Returns the slowest keystroke.
double typing(ModelContext& context, const QTemporaryDir& folder, int runs, const QString& label,
              bool oneThread = false) {
    // Change notices still queued (the rollback above) are taken before the index is made.
    QCoreApplication::sendPostedEvents();
    LivePromptIndex index(context);
    index.index();
    waitForWarmUp(index);
    UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    ToastManager toasts;
    QuickAccessViewModel panel(index, defaults, toasts);
    if (oneThread)
        panel.setSearchParallelFrom(std::numeric_limits<qsizetype>::max());
    QElapsedTimer timer;
    double slowestOfAll = 0;
    for (const QString& query : typedQueries) {
        QList<double> keystrokes;
        double slowest = 0;
        qsizetype found = 0;
        for (int run = 0; run < runs; ++run) {
            panel.setSearchText(QString());
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                timer.restart();
                panel.setSearchText(query.left(typed));
                if (panel.isSearching()) {
                    // Asleep until the search delivers, so its threads have the processors.
                    QEventLoop loop;
                    QObject::connect(&panel, &QuickAccessViewModel::rowsChanged, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                found = panel.count();
                const double ms = elapsedMs(timer);
                keystrokes.append(ms);
                slowest = std::max(slowest, ms);
            }
        }
        slowestOfAll = std::max(slowestOfAll, slowest);
        std::printf("  view model: typing %-18s %-8s per keystroke %6.2f ms median, %6.2f ms slowest (%lld found)\n",
                    qPrintable(QLatin1Char('"') + query + QLatin1Char('"')), qPrintable(label), median(keystrokes),
                    slowest, static_cast<long long>(found));
    }
    return slowestOfAll;
}

void measure(int size, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
    generateLibrary(path, size);
    auto opened = ModelContainer::open(path);
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    std::printf("library of %d prompts\n", size);
    typingIntoThePanel(context, folder, runs);

    QElapsedTimer timer;
    QList<double> builds;
    for (int run = 0; run < runs; ++run) {
        LivePromptIndex fresh(context);
        timer.start();
        fresh.index();
        builds.append(elapsedMs(timer));
    }
    std::printf("  index the library at once:  %8.2f ms (median of %d)\n", median(builds), runs);

    LivePromptIndex index(context);
    index.index();
    QList<double> refreshes;
    const QList<PromptPtr> all = context.fetchPrompts();
    for (int run = 0; run < runs; ++run) {
        const PromptPtr& prompt = all.at((run * 7919) % all.size());
        prompt->update(prompt->title() + QStringLiteral(" edited"), prompt->body());
        context.processPendingChanges();
        timer.restart();
        index.index();
        refreshes.append(elapsedMs(timer));
    }
    context.rollback();
    std::printf("  catch up after one edit:    %8.2f ms (median of %d)\n", median(refreshes), runs);

    QList<double> orders;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        const QList<PromptPtr> ordered = orderedPrompts(fetchPromptsNewestFirst(context));
        orders.append(elapsedMs(timer));
    }
    std::printf("  fetch and order, no search: %8.2f ms (median of %d)\n", median(orders), runs);

    const double slowest8 = typing(context, folder, runs, QString());
    // For comparison: every search on the panel's own thread, as one processor would do it.
    const double slowest1 = typing(context, folder, runs, QStringLiteral("1 thread"), true);
    // The same on two processors only: the search threads are made anew and inherit the mask.
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    cpu_set_t all8;
    sched_getaffinity(0, sizeof(all8), &all8);
    double slowest2 = 0;
    if (sched_setaffinity(0, sizeof(two), &two) == 0) {
        slowest2 = typing(context, folder, runs, QStringLiteral("2 cores"));
        sched_setaffinity(0, sizeof(all8), &all8);
    }
    std::printf("  keystroke, slowest of all typed: %6.2f ms on %d threads, %6.2f ms on 2 cores, %6.2f ms on the "
                "panel's thread alone\n",
                slowest8, std::clamp(QThread::idealThreadCount(), 1, 8), slowest2, slowest1);

    // The same search without the index, for comparison: every text lowercased and read each time.
    QList<double> plain;
    const QList<PromptPtr> newestFirst = fetchPromptsNewestFirst(context);
    for (int run = 0; run < std::min(runs, 3); ++run) {
        timer.restart();
        filteredPrompts(newestFirst, QStringLiteral("note"));
        plain.append(elapsedMs(timer));
    }
    std::printf("  \"note\" without the index:  %8.2f ms (median of %d)\n", median(plain), int(plain.size()));
}

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmark(argc, argv, measure);
}
