// Figures for the backup over libraries of growing size, each prompt with 5 versions: the export
// (reading the library, encoding, writing the file) and the import into an empty store (reading,
// decoding, merging, saving), with the file's size and the import's peak memory beside it.
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
//   bench_backup --write-export PROMPTS FILE   writes the export of a generated library (a sample file)
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "backup/BackupExport.h"
#include "backup/BackupWriter.h"
#include "backup/DataExportImportViewModel.h"
#include "backup/ExportDocument.h"
#include "core/Logger.h"
#include "core/ModelContainer.h"
#include "core/ModelContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

constexpr int versionsPerPrompt = 5;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process (all its threads), in milliseconds: on a busy machine it tells
// the work apart from the waiting for a processor.
double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = 0;
    double processorMs = 0;
};

// A figure of /proc/self/status in megabytes ("VmRSS", "VmHWM" for the peak so far).
double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

std::unique_ptr<ModelContainer> openStore(const QString& path) {
    auto opened = ModelContainer::open(path);
    if (auto* error = std::get_if<StoreError>(&opened))
        qFatal("cannot open the store: %s", qPrintable(error->description));
    return std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
}

// The export as the settings pane runs it.
Timing exportOnce(const QString& storePath, const QString& filePath) {
    auto container = openStore(storePath);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMs();
    const QByteArray bytes = encodeBackup(prepareBackupExport(container->mainContext()));
    if (const auto error = ExportDocument(bytes).write(filePath))
        qFatal("cannot write the export: %s", qPrintable(*error));
    return {elapsedMs(timer), processorMs() - processorStart};
}

// Run in a fresh process so the peak is the import's own: prints "<ms> <processor ms> <peak growth MB>".
int importOnce(const QString& filePath, const QString& storePath) {
    auto container = openStore(storePath);
    DataExportImportViewModel viewModel;
    QEventLoop loop;
    QObject::connect(&viewModel, &DataExportImportViewModel::isImportingChanged, &loop, [&loop](bool importing) {
        if (!importing)
            loop.quit();
    });
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMs();
    viewModel.importData(filePath, container->mainContext());
    loop.exec();
    const double elapsed = elapsedMs(timer);
    const double processor = processorMs() - processorStart;
    if (!viewModel.importResult() || !viewModel.importResult()->success)
        return 1;
    std::printf("%.2f %.2f %.1f\n", elapsed, processor, statusMegabytes("VmHWM:") - before);
    return 0;
}

void measure(int size, int runs) {
    QTemporaryDir folder;
    const QString storePath = folder.filePath(QStringLiteral("library.store"));
    const QString filePath = folder.filePath(QStringLiteral("Corvanthine-Backup.json"));
    QElapsedTimer timer;
    timer.start();
    generateLibrary(storePath, size, versionsPerPrompt);
    std::printf("library of %d prompts with %d versions each generated in %.0f ms\n", size, versionsPerPrompt,
                double(timer.elapsed()));

    QList<double> exports, exportProcessor;
    for (int run = 0; run < runs; ++run) {
        const Timing timing = exportOnce(storePath, filePath);
        exports.append(timing.wallMs);
        exportProcessor.append(timing.processorMs);
    }
    const double fileMegabytes = double(QFileInfo(filePath).size()) / (1024.0 * 1024.0);
    std::printf("  file size:                  %8.1f MB\n", fileMegabytes);
    std::printf("  export (read, encode, write):       %8.2f ms, processor %8.2f ms (median of %d)\n", median(exports),
                median(exportProcessor), runs);

    QList<double> imports, importProcessor, peaks;
    for (int run = 0; run < runs; ++run) {
        const QString emptyStore = folder.filePath(QStringLiteral("empty-%1.store").arg(run));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-only"), filePath, emptyStore});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 3)
            qFatal("the import failed: %s", child.readAllStandardError().constData());
        imports.append(figures.at(0).toDouble());
        importProcessor.append(figures.at(1).toDouble());
        peaks.append(figures.at(2).toDouble());
        QFile::remove(emptyStore);
    }
    const double peak = median(peaks);
    std::printf("  import (read, decode, merge, save): %8.2f ms, processor %8.2f ms (median of %d)\n", median(imports),
                median(importProcessor), runs);
    std::printf("  import peak memory growth:   %8.1f MB (%.2f x the file)\n", peak, peak / fileMegabytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LogOutput::instance().setMinimumLevel(LogLevel::Error);
    if (argc == 4 && QByteArray(argv[1]) == "--import-only")
        return importOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--write-export") {
        QTemporaryDir folder;
        const QString storePath = folder.filePath(QStringLiteral("library.store"));
        generateLibrary(storePath, QByteArray(argv[2]).toInt());
        exportOnce(storePath, QString::fromLocal8Bit(argv[3]));
        return 0;
    }

    return measureEverySize(measure);
}
