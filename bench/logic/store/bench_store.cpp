// Figures for the store over libraries of growing size: opening and loading, saving one edit with
// its snapshot, placeholder scanning, and resident memory after loading.
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Placeholders.h"
#include "logic/prompts/Prompt.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Run in a fresh process so the figure is not coloured by earlier work: prints "<ms> <MB> <check ms>".
// Opening includes starting the background check of the whole file, as at start-up; the check's own
// time, until its result is in, is the third figure.
int loadOnce(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    auto opened = ModelContainer::open(path);
    if (auto* container = std::get_if<std::unique_ptr<ModelContainer>>(&opened))
        (*container)->database().startIntegrityCheck();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (std::holds_alternative<StoreError>(opened))
        return 1;
    const double memory = residentMegabytes();
    std::get<std::unique_ptr<ModelContainer>>(opened)->database().waitForIntegrityCheck();
    std::printf("%.2f %.1f %.2f\n", elapsed, memory, double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

void measure(int size, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
    QElapsedTimer timer;
    timer.start();
    generateLibrary(path, size);
    std::printf("library of %d prompts generated in %.0f ms\n", size, double(timer.elapsed()));

    QList<double> loads, memory, checks;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-only"), path});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() == 3) {
            loads.append(figures.at(0).toDouble());
            memory.append(figures.at(1).toDouble());
            checks.append(figures.at(2).toDouble());
        }
    }
    std::printf("  open and load:            %8.2f ms (median of %d)\n", median(loads), int(loads.size()));
    std::printf("  resident after loading:   %8.1f MB\n", median(memory));
    std::printf("  whole-file check done at: %8.2f ms (background, median)\n", median(checks));

    auto opened = ModelContainer::open(path);
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    const QList<PromptPtr> prompts = context.fetchPrompts();
    QList<double> saves;
    for (int run = 0; run < std::max(runs, 5); ++run) {
        const PromptPtr& prompt = prompts.at((run * 7919) % prompts.size());
        timer.restart();
        PromptVersionManager().createVersion(*prompt, context, 50);
        prompt->update(prompt->title() + QStringLiteral(" edited"), prompt->body());
        const auto error = context.save();
        saves.append(double(timer.nsecsElapsed()) / 1e6);
        if (error)
            qFatal("save failed: %s", qPrintable(error->description));
    }
    std::printf("  save one edit + snapshot: %8.2f ms (median of %d)\n", median(saves), int(saves.size()));

    QList<double> scans;
    qsizetype found = 0;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        for (const PromptPtr& prompt : prompts)
            found += extractVariables(prompt->body()).size();
        scans.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  extractVariables, all:    %8.2f ms (median of %d, %lld names)\n", median(scans), runs,
                static_cast<long long>(found / std::max(runs, 1)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--load-only")
        return loadOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--generate") { // keep a library around for profiling
        generateLibrary(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        return 0;
    }

    return measureEverySize(measure);
}
