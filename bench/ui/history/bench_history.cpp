// Figures for the version history sheet over long texts: a prompt whose body and stored version have
// as many lines as the size, differing on every line. For each step (opening the sheet until the
// current prompt's preview is written in full, choosing the version until its preview is, switching
// to the comparison until all of it is written, back to the preview, scrolling it to its end, closing
// the sheet): how long it takes, and the longest the event loop is held meanwhile (the longest the
// sheet cannot answer).
//   CORVANTHINE_BENCH_SIZES  line counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per size, the median is printed (default 5)
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/history/DiffContentView.h"
#include "ui/history/PreviewContentView.h"
#include "ui/history/TextDiffView.h"
#include "ui/history/VersionHistoryView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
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

QWidget* detail(const VersionHistoryView& view) {
    return view.findChild<QScrollArea*>("detailScroll")->widget();
}

bool diffWritten(const VersionHistoryView& view) {
    const auto* diff = qobject_cast<const DiffContentView*>(detail(view));
    const TextDiffView* text = diff ? diff->findChild<TextDiffView*>() : nullptr;
    return text && text->isComplete();
}

// The preview of `body` is on show and written in full.
bool previewWritten(const VersionHistoryView& view, const QString& body) {
    const auto* preview = qobject_cast<const PreviewContentView*>(detail(view));
    return preview && preview->content().bodyText == body && preview->isComplete();
}

struct Step {
    QList<double> totals, holds;

    // Runs `start`, then the event loop until `done`; the first turn is the start itself.
    template <typename Start, typename Done> void run(Start&& start, Done&& done) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer turn;
        turn.start();
        start();
        double longest = elapsedMs(turn);
        while (!done() && total.elapsed() < patienceMs) {
            turn.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, elapsedMs(turn));
        }
        totals.append(elapsedMs(total));
        holds.append(longest);
    }

    void print(const char* name, int runs) const {
        std::printf("  %-34s %9.1f ms (median of %d); longest hold of the event loop %7.2f ms median, %7.2f ms "
                    "slowest\n",
                    name, median(totals), runs, median(holds), *std::max_element(holds.cbegin(), holds.cend()));
    }
};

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

    Step opening, choosing, comparing, previewing, scrolling, closing;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<VersionHistoryView> view;
        opening.run(
            [&] {
                view = std::make_unique<VersionHistoryView>(prompt, context, defaults, toasts);
                view->resize(1000, 700);
                view->show();
            },
            [&] { return previewWritten(*view, prompt->body()); });
        choosing.run([&] { view->selectVersion(version); }, [&] { return previewWritten(*view, version->body()); });
        comparing.run([&] { view->setViewMode(VersionHistoryView::ViewMode::Diff); },
                      [&] { return diffWritten(*view); });
        previewing.run([&] { view->setViewMode(VersionHistoryView::ViewMode::Preview); },
                       [&] { return previewWritten(*view, version->body()); });
        QScrollBar* bar = view->findChild<QScrollArea*>("detailScroll")->verticalScrollBar();
        scrolling.run([&] { bar->setValue(bar->maximum()); }, [turns = 0]() mutable { return turns++ > 0; });
        closing.run([&] { view.reset(); }, [] { return true; });
    }
    opening.print("sheet opened, preview in full:", runs);
    choosing.print("version chosen, preview in full:", runs);
    comparing.print("comparison shown in full:", runs);
    previewing.print("back to the preview, in full:", runs);
    scrolling.print("preview scrolled to its end:", runs);
    closing.print("sheet closed:", runs);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    return measureEverySize(measure);
}
