// Figures for the library window's prompt list over libraries of growing size. First what the user
// waits for: "translate" typed letter by letter into the main window's real search field and erased
// again, each key timed until the list has drawn its cards (and the interface thread's own time per
// key, until it is idle again). Then the parts: how long after the list is made its first cards are
// drawn, how long the search index takes to prepare in the
// background and how long it holds the event loop at most, what one keystroke in the search field
// costs when the list is given the text directly, until the new cards are drawn (with and without a
// tag selected), and how long a pin takes to show in the list.
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
#include "KeystrokeTiming.h"
#include "LibraryGenerator.h"
#include "PaintWatch.h"
#include "TestSettingsServices.h"
#include "WidgetBenchmark.h"
#include "logic/library/PromptListModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/library/ContentView.h"
#include "ui/library/PromptListView.h"
#include "ui/library/PromptRowsView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QStringList typedQueries = {QStringLiteral("translate"), QStringLiteral("Prompt 4321"), QStringLiteral("tag 17"),
                                  QStringLiteral("{{field3}}"), QStringLiteral("note")};
constexpr qint64 patienceMs = 60'000;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until the cards have been drawn (the paint is done when the loop returns).
void waitUntilPainted(PaintWatch& watch) {
    QElapsedTimer patience;
    patience.start();
    while (!watch.painted && patience.elapsed() < patienceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// "translate" typed into the search field of the main window's library and erased, key by key, as a
// person would: the sidebar and the list wired as the program wires them, the index prepared in the
// background once the window is shown, as the program does.
void typingIntoTheMainWindow(ModelContext& context, UserDefaults& defaults, ToastManager& toasts, int runs) {
    QCoreApplication::sendPostedEvents();
    LivePromptIndex library(context);
    defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
    TestSettingsServices services(defaults, context);
    auto* list = new PromptListView(library, defaults, toasts);
    ContentView window(context, defaults, toasts, services.services(), list);
    QObject::connect(&window, &ContentView::searchTextChanged, list, &PromptListView::setSearchText);
    QObject::connect(&window, &ContentView::selectedTagChanged, list, &PromptListView::setSelectedTagId);
    list->setSelectedTagId(window.selectedTagId());
    PaintWatch watch(list->list()->viewport());
    window.resize(1200, 800);
    window.show();
    waitUntilPainted(watch);
    library.prepareInBackground();
    QElapsedTimer patience;
    patience.start();
    while (!library.isReady() && patience.elapsed() < patienceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (library.isWarmingUp()) {
        QEventLoop loop;
        QObject::connect(&library, &LivePromptIndex::warmedUp, &loop, &QEventLoop::quit);
        loop.exec();
    }
    window.searchField()->setFocus();
    PromptListViewModel& model = list->viewModel();
    const KeystrokeTimes times = typeAndErase(
        window.searchField(), list->list(), [&model] { return model.isSearching(); }, QStringLiteral("translate"),
        runs);
    printKeystrokes("main window: \"translate\" typed and erased", times);
}

void measure(int size, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
    generateLibrary(path, size);
    auto opened = ModelContainer::open(path);
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    ToastManager toasts;
    LivePromptIndex library(context);
    std::printf("library of %d prompts\n", size);
    typingIntoTheMainWindow(context, defaults, toasts, runs);

    QElapsedTimer timer;
    QList<double> built;
    QList<double> firstRows;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        PromptListView list(library, defaults, toasts);
        built.append(elapsedMs(timer));
        PaintWatch watch(list.list()->viewport());
        list.resize(900, 800);
        list.show();
        waitUntilPainted(watch);
        firstRows.append(elapsedMs(timer));
    }
    std::printf("  list made (rows read):         %8.2f ms (median of %d)\n", median(built), runs);
    std::printf("  first cards drawn:             %8.2f ms (median of %d)\n", median(firstRows), runs);

    PromptListView list(library, defaults, toasts);
    PaintWatch watch(list.list()->viewport());
    list.resize(900, 800);
    list.show();
    waitUntilPainted(watch);
    PromptListViewModel& model = list.viewModel();
    // The index prepares in slices on the event loop; the longest turn of the loop is the longest
    // the window cannot answer.
    double longestTurn = 0;
    timer.restart();
    library.prepareInBackground();
    QElapsedTimer patience;
    patience.start();
    while (!library.isReady() && patience.elapsed() < patienceMs) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestTurn = std::max(longestTurn, elapsedMs(turn));
    }
    std::printf("  search index in background:    %8.2f ms in all, %6.2f ms longest turn of the event loop\n",
                elapsedMs(timer), longestTurn);
    // In the program the index is ready well before the first keystroke, and warmed up by then.
    if (library.isWarmingUp()) {
        QEventLoop loop;
        QObject::connect(&library, &LivePromptIndex::warmedUp, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // A keystroke lasts until its cards are drawn: the search may run on other threads meanwhile,
    // and the event loop turns while it does. "found" is when the rows are those of the text,
    // "drawn" when the cards were painted (the same when the rows did not change).
    const auto typing = [&](const QUuid& tagId, const char* label) {
        list.setSelectedTagId(tagId);
        for (const QString& query : typedQueries) {
            QList<double> founds;
            QList<double> keystrokes;
            double slowest = 0;
            int shown = 0;
            for (int run = 0; run < runs; ++run) {
                // The word is typed into a list that shows every prompt and has drawn them, as it
                // would have long before a person starts typing.
                bool cleared = false;
                const QMetaObject::Connection clearing = QObject::connect(list.model(), &QAbstractItemModel::modelReset,
                                                                          &model, [&cleared] { cleared = true; });
                watch.painted = false;
                list.setSearchText(QString());
                QObject::disconnect(clearing);
                if (cleared)
                    waitUntilPainted(watch);
                QCoreApplication::processEvents();
                for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                    watch.painted = false;
                    // Rows that stay the same are not drawn again.
                    bool rebuilt = false;
                    const QMetaObject::Connection connection = QObject::connect(
                        list.model(), &QAbstractItemModel::modelReset, &model, [&rebuilt] { rebuilt = true; });
                    timer.restart();
                    list.setSearchText(query.left(typed));
                    if (model.isSearching()) {
                        // Asleep until the search delivers, so its threads have the processors.
                        QEventLoop loop;
                        QObject::connect(&model, &PromptListViewModel::rowsChanged, &loop, &QEventLoop::quit);
                        loop.exec();
                    }
                    QObject::disconnect(connection);
                    founds.append(elapsedMs(timer));
                    // A blank typed at the end changes no query and draws nothing, nor do rows
                    // that stay the same.
                    if (rebuilt)
                        waitUntilPainted(watch);
                    const double ms = elapsedMs(timer);
                    keystrokes.append(ms);
                    slowest = std::max(slowest, ms);
                    shown = model.count();
                }
            }
            std::printf("  typing %-15s %-6s found %6.2f ms median, %6.2f ms slowest; drawn %6.2f ms median, "
                        "%6.2f ms slowest (%d shown)\n",
                        qPrintable(QLatin1Char('"') + query + QLatin1Char('"')), label, median(founds),
                        *std::max_element(founds.cbegin(), founds.cend()), median(keystrokes), slowest, shown);
        }
    };
    typing(QUuid(), "");
    const QList<TagPtr> tags = context.fetchTags();
    if (!tags.isEmpty())
        typing(tags.first()->id(), "(tag)");
    list.setSelectedTagId(QUuid());
    list.setSearchText(QString());

    QList<double> pins;
    for (int run = 0; run < runs; ++run) {
        const PromptPtr prompt = model.promptAt(model.count() - 1);
        watch.painted = false;
        timer.restart();
        model.togglePin(prompt);
        context.processPendingChanges();
        waitUntilPainted(watch);
        pins.append(elapsedMs(timer));
    }
    std::printf("  pin one prompt, list redrawn:  %8.2f ms (median of %d)\n", median(pins), runs);
}

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmark(argc, argv, measure);
}
