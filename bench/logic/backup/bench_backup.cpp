// Figures for the backup over libraries of growing size, each prompt with 5 versions, both run as the
// settings pane runs them (the work on threads of its own, the outcome back on the event loop), each
// in a fresh process so that its peak memory is its own:
//   - the export: taking the library, then writing the file (reading every version, encoding);
//   - the import into an empty store: reading, decoding, merging, saving, and the library taking it in;
// with the file's size, each one's peak memory growth as a multiple of it, and the longest time the
// event loop was held meanwhile (the longest gap between the ticks of a 1 ms timer).
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
//   bench_backup --write-export PROMPTS FILE   writes the export the figures import, of that many prompts
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "logic/backup/BackupTasks.h"
#include "logic/log/Logger.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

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

// Processor time of the calling thread, in nanoseconds.
qint64 threadProcessorNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// How long the event loop was held: between two ticks of a 1 ms timer, the processor time the GUI
// thread spent (its own work, which a busy machine does not stretch), and the time that passed.
class EventLoopWatch {
public:
    EventLoopWatch() {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_sinceTick.start();
        m_processorAtTick = threadProcessorNs();
        m_ticks.start();
    }
    void tick() {
        const qint64 processor = threadProcessorNs();
        m_longestHold = std::max(m_longestHold, processor - m_processorAtTick);
        m_longestGap = std::max(m_longestGap, m_sinceTick.nsecsElapsed());
        m_processorAtTick = processor;
        m_sinceTick.restart();
    }
    double longestHoldMs() const { return double(m_longestHold) / 1e6; }
    double longestGapMs() const { return double(m_longestGap) / 1e6; }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_processorAtTick = 0;
    qint64 m_longestHold = 0;
    qint64 m_longestGap = 0;
};

// What one run in a process of its own prints:
// "<ms> <processor ms> <peak growth MB> <longest hold ms> <longest gap ms>".
struct Run {
    double wallMs = 0;
    double processorMs = 0;
    double peakGrowthMegabytes = 0;
    double longestHoldMs = 0;
    double longestGapMs = 0;
};

// Runs `start` from the event loop and waits there until the work is no longer busy for the
// `stages`th time (`busyChanged` false), watching the loop.
template <typename Start, typename Signal>
void runFromEventLoop(BackupTasks& tasks, Signal busyChanged, int stages, Start start) {
    QEventLoop loop;
    QObject::connect(&tasks, busyChanged, &loop, [&loop, &stages](bool busy) {
        if (!busy && --stages == 0)
            loop.quit();
    });
    // The peak so far (opening the store) is forgotten: from here on it is the work's own.
    QFile clearPeak(QStringLiteral("/proc/self/clear_refs"));
    if (clearPeak.open(QIODevice::WriteOnly))
        clearPeak.write("5");
    clearPeak.close();
    const double before = statusMegabytes("VmRSS:");
    EventLoopWatch watch;
    QElapsedTimer timer;
    double processorStart = 0;
    QTimer::singleShot(5, &loop, [&] {
        timer.start();
        processorStart = processorMs();
        start();
    });
    loop.exec();
    watch.tick();
    std::printf("%.2f %.2f %.1f %.2f %.2f\n", elapsedMs(timer), processorMs() - processorStart,
                statusMegabytes("VmHWM:") - before, watch.longestHoldMs(), watch.longestGapMs());
}

int exportOnce(const QString& storePath, const QString& filePath) {
    auto container = openStore(storePath);
    BackupTasks tasks;
    bool failed = false;
    QObject::connect(&tasks, &BackupTasks::exportFailed, [&] {
        std::fprintf(stderr, "%s\n", qPrintable(tasks.takeExportFailure().value_or(QString())));
        failed = true;
    });
    // As the pane does: the library is taken, then written where the save dialog said.
    QObject::connect(&tasks, &BackupTasks::exportPrepared, [&] {
        tasks.saveExport(*tasks.takePreparedExport(), FileChoice{{filePath}, std::nullopt});
    });
    runFromEventLoop(tasks, &BackupTasks::exportingChanged, 2, [&] { tasks.prepareExport(container->mainContext()); });
    return failed ? 1 : 0;
}

int importOnce(const QString& filePath, const QString& storePath) {
    auto container = openStore(storePath);
    BackupTasks tasks;
    bool succeeded = false;
    QObject::connect(&tasks, &BackupTasks::importFinished, [&] {
        const ImportResult result = tasks.takeImportResult().value_or(ImportResult());
        if (!result.success)
            std::fprintf(stderr, "%s\n", qPrintable(result.errors.join(u'\n')));
        succeeded = result.success;
    });
    runFromEventLoop(tasks, &BackupTasks::importingChanged, 1,
                     [&] { tasks.importData(filePath, container->mainContext()); });
    return succeeded ? 0 : 1;
}

// Runs a figure's child process `runs` times.
QList<Run> runChild(const QStringList& arguments, int runs, const std::function<void()>& beforeEach = {}) {
    QList<Run> results;
    for (int run = 0; run < runs; ++run) {
        if (beforeEach)
            beforeEach();
        // The disk settled first: no run pays for writing out what the one before it wrote.
        ::sync();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 5)
            qFatal("%s failed: %s", qPrintable(arguments.first()), child.readAllStandardError().constData());
        results.append({figures.at(0).toDouble(), figures.at(1).toDouble(), figures.at(2).toDouble(),
                        figures.at(3).toDouble(), figures.at(4).toDouble()});
    }
    return results;
}

double medianOf(const QList<Run>& runs, double Run::*figure) {
    QList<double> values;
    for (const Run& run : runs)
        values.append(run.*figure);
    return median(values);
}

void print(const char* name, const QList<Run>& runs, double fileMegabytes) {
    const double peak = medianOf(runs, &Run::peakGrowthMegabytes);
    std::printf("  %s: %.2f ms (processor %.2f ms), longest event-loop hold %.2f ms (longest gap between "
                "ticks %.2f ms), peak memory growth %.1f MB = %.2f x the file (medians of %lld)\n",
                name, medianOf(runs, &Run::wallMs), medianOf(runs, &Run::processorMs),
                medianOf(runs, &Run::longestHoldMs), medianOf(runs, &Run::longestGapMs), peak, peak / fileMegabytes,
                qlonglong(runs.size()));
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

    const QList<Run> exports = runChild({QStringLiteral("--export-only"), storePath, filePath}, runs);
    const double fileMegabytes = double(QFileInfo(filePath).size()) / (1024.0 * 1024.0);
    std::printf("  file size: %.1f MB\n", fileMegabytes);
    print("export", exports, fileMegabytes);

    const QString emptyStore = folder.filePath(QStringLiteral("empty.store"));
    const QList<Run> imports = runChild({QStringLiteral("--import-only"), filePath, emptyStore}, runs, [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(emptyStore + suffix);
    });
    print("import", imports, fileMegabytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LogOutput::instance().setMinimumLevel(LogLevel::Error);
    if (argc == 4 && QByteArray(argv[1]) == "--import-only")
        return importOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--export-only")
        return exportOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--write-export") {
        QTemporaryDir folder;
        const QString storePath = folder.filePath(QStringLiteral("library.store"));
        generateLibrary(storePath, QByteArray(argv[2]).toInt(), versionsPerPrompt);
        return exportOnce(storePath, QString::fromLocal8Bit(argv[3]));
    }

    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average at start: %s\n", load.readAll().trimmed().constData());
    return measureEverySize(measure);
}
