/*
 * Runs backup imports and exports without blocking the GUI thread. An import waits for the store's
 * integrity check, checks that the store may be written, takes the write lock and a snapshot of
 * the library in one turn on the GUI thread, then on a worker thread reads the file through
 * BackupImport, commits, and queues finishImport back, which hands the created records to the
 * context and keeps an ImportResult for takeImportResult. An export takes the library in timed
 * slices on the GUI thread, starting over when the context changes, then writes it on a worker
 * thread. runAside keeps each worker with its stop function so the destructor can stop and wait
 * for them all.
 */
#include "logic/backup/BackupTasks.h"

#include "logic/backup/BackupImport.h"
#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreBatchWriter.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreHealth.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <mutex>

// What an import's thread hands back.
struct ImportOutcome {
    // Empty when the import was committed; damage is kept either way.
    std::optional<QString> failure;
    std::optional<StoreError> damage;
    BackupFileSummary summary;
    QList<TagPtr> tags;
    QList<PromptPtr> prompts;
    qint64 versions = 0;
};

namespace {

// An import under way. Its thread makes the import and lets go of it and of the writer (matching a
// large library, and letting go of it, take a while); the GUI thread may stop it meanwhile.
struct ImportJob {
    // Guards stopped, writer and import between the GUI thread's stop and the worker's start and
    // finish.
    std::mutex lock;
    bool stopped = false;
    ImportLibrary library;
    std::unique_ptr<StoreBatchWriter> writer;
    std::unique_ptr<BackupImport> import;

    // Under the lock, so it cannot race finish: after finish both pointers are null and nothing is
    // interrupted.
    void stop() {
        std::lock_guard locked(lock);
        stopped = true;
        if (import)
            import->cancel();
        if (writer)
            writer->interrupt();
    }

    BackupImport& startImport() {
        // Made outside the lock so a stop from the GUI thread does not wait for it; a stop that
        // came meanwhile is seen through stopped and passed on.
        auto made = std::make_unique<BackupImport>(std::move(library), *writer);
        std::lock_guard locked(lock);
        import = std::move(made);
        if (stopped)
            import->cancel();
        return *import;
    }

    void finish() {
        std::unique_ptr<BackupImport> finishedImport;
        std::unique_ptr<StoreBatchWriter> finishedWriter;
        {
            std::lock_guard locked(lock);
            finishedImport = std::move(import);
            // Moved out under the lock and destroyed at the end of this function, after unlocking,
            // so a concurrent stop never waits on that destruction.
            finishedWriter = std::move(writer);
        }
    }
};

// Taking a large library for an export is done a part at a time, each within this.
constexpr qint64 exportSliceNanoseconds = 8'000'000;
// The clock is read once per batch of 256 prompts, so a slice can run past 8 ms by one batch.
constexpr qsizetype promptsBetweenClockReadings = 256;

void logExportFailed(const QString& description) {
    logImportExportResult(QStringLiteral("Export"), 0, false);
    Logger::importExport().error(QStringLiteral("Export failed: %1"), {LogArgument::publicText(description)});
}

ImportResult failedImport(const QString& description) {
    logImportExportResult(QStringLiteral("Import"), 0, false);
    Logger::importExport().error(QStringLiteral("Import failed: %1"), {LogArgument::publicText(description)});
    // Counts are zero and the user's text is prefixed.
    return {false, 0, 0, 0, {QStringLiteral("Failed to import data: ") + description}};
}

} // namespace

BackupTasks::BackupTasks(QObject* parent)
    : QObject(parent) {}

BackupTasks::~BackupTasks() {
    // All threads are told to stop first so they wind down together, then each is waited for and
    // deleted here, as no finished handler will run for it now.
    for (const Running& running : std::as_const(m_running))
        running.stop();
    for (const Running& running : std::as_const(m_running)) {
        running.thread->wait();
        delete running.thread;
    }
}

void BackupTasks::setImporting(bool importing) {
    // The signal is emitted only on a change.
    if (importing == m_isImporting)
        return;
    m_isImporting = importing;
    Q_EMIT importingChanged(importing);
}

void BackupTasks::setExporting(bool exporting) {
    if (exporting == m_isExporting)
        return;
    m_isExporting = exporting;
    Q_EMIT exportingChanged(exporting);
}

void BackupTasks::runAside(std::function<void()> work, std::function<void()> stop) {
    QThread* thread = QThread::create(std::move(work));
    m_running.append({thread, std::move(stop)});
    // On the GUI thread, the finished thread is forgotten and deleted once control returns to the
    // event loop.
    connect(thread, &QThread::finished, this, [this, thread] {
        m_running.removeIf([thread](const Running& running) { return running.thread == thread; });
        thread->deleteLater();
    });
    thread->start();
}

void BackupTasks::importData(const QString& filePath, ModelContext& context) {
    // Set before the integrity check is awaited, so the import shows as under way meanwhile.
    setImporting(true);
    Logger::importExport().info(QStringLiteral("Starting data import from: %1"),
                                {LogArgument::publicText(QFileInfo(filePath).fileName())});
    StoreDatabase* database = context.database();
    if (!database) {
        finishWith(failedImport(QStringLiteral("The library is not kept in a store file.")));
        return;
    }
    // Nothing is written to a file before its check has run; the check is not waited for here.
    database->afterIntegrityCheck(this, [this, filePath, &context] { startImport(filePath, context); });
}

void BackupTasks::startImport(const QString& filePath, ModelContext& context) {
    StoreDatabase& database = *context.database();
    if (!database.health().mayWrite()) {
        finishWith(failedImport(database.health().writeRefusal().description));
        return;
    }
    // The library as it is now, and the store's write lock taken in the same turn of the event loop,
    // so the file cannot change between the two.
    auto job = std::make_shared<ImportJob>();
    // Takes the store's write lock; on failure nothing has been written.
    auto begun = StoreBatchWriter::begin(database.filePath());
    if (auto* error = std::get_if<StoreError>(&begun)) {
        finishWith(failedImport(error->description));
        return;
    }
    job->writer = std::move(std::get<std::unique_ptr<StoreBatchWriter>>(begun));
    // Taken after the lock, so no other writer can change the library it describes.
    job->library = ImportLibrary::of(context);

    runAside(
        [this, job, filePath, &context] {
            // The import is made on the worker, as matching a large library takes a while.
            BackupImport& import = job->startImport();
            auto outcome = std::make_shared<ImportOutcome>();
            QFile file(filePath);
            const QString name = QFileInfo(filePath).fileName();
            if (!file.open(QIODevice::ReadOnly))
                outcome->failure =
                    QStringLiteral("The file “%1” could not be opened: %2").arg(name, file.errorString());
            else
                outcome->failure = import.read(file, name);
            // Only a successful read is committed; otherwise the writer is dropped in finish,
            // undoing what was written.
            if (!outcome->failure) {
                if (auto error = job->writer->commit())
                    outcome->failure = error->description;
            }
            outcome->damage = job->writer->damage();
            if (!outcome->failure) {
                outcome->summary = import.summary();
                outcome->tags = import.takeCreatedTags();
                outcome->prompts = import.takeCreatedPrompts();
                outcome->versions = import.createdVersions();
            }
            const bool saved = !outcome->failure;
            // The result is queued before foldJournalIn so the GUI thread need not wait for it.
            QMetaObject::invokeMethod(
                this, [this, outcome, &context] { finishImport(context, *outcome); }, Qt::QueuedConnection);
            if (saved)
                job->writer->foldJournalIn();
            // The import and writer are let go of on this thread.
            job->finish();
        },
        [job] { job->stop(); });
}

void BackupTasks::finishImport(ModelContext& context, ImportOutcome& outcome) {
    // Damage is reported even when the import failed.
    if (outcome.damage) {
        if (StoreDatabase* database = context.database())
            database->health().reportDamage(*outcome.damage);
    }
    if (outcome.failure) {
        finishWith(failedImport(*outcome.failure));
        return;
    }
    Logger::importExport().info(
        QStringLiteral("Import file decoded: %1 tags, %2 prompts"),
        {LogArgument::number(outcome.summary.tagCount), LogArgument::number(outcome.summary.promptCount)});
    // Counted before the prompts are moved into the context.
    const qint64 tags = outcome.tags.size();
    const qint64 prompts = outcome.prompts.size();
    context.takeInSaved(outcome.tags, std::move(outcome.prompts));
    logImportExportResult(QStringLiteral("Import"), tags + prompts, true);
    finishWith({true, tags, prompts, outcome.versions, {}});
}

void BackupTasks::finishWith(const ImportResult& result) {
    // Kept before the signal so a handler can take it with takeImportResult.
    m_importResult = result;
    Q_EMIT importFinished();
    setImporting(false);
}

std::optional<ImportResult> BackupTasks::takeImportResult() {
    // Exchanged, so each result is taken only once.
    return std::exchange(m_importResult, std::nullopt);
}

void BackupTasks::prepareExport(ModelContext& context) {
    setExporting(true);
    Logger::importExport().info(QStringLiteral("Starting data export"));
    m_preparation = std::make_unique<ExportPreparation>();
    m_preparation->context = &context;
    // A change of the records while the library is taken starts the taking over, so the export is
    // the library as it was at one moment.
    m_preparation->changes = connect(&context, &ModelContext::changed, this, [this] {
        if (m_preparation)
            m_preparation->document.reset();
    });
    takeExportSlice();
}

void BackupTasks::takeExportSlice() {
    ExportPreparation& preparation = *m_preparation;
    QElapsedTimer slice;
    slice.start();
    // Begun anew at the start, or after a change dropped the document.
    if (!preparation.document)
        preparation.document = ExportDocument::begin(*preparation.context);
    bool taken = false;
    while (!taken && slice.nsecsElapsed() < exportSliceNanoseconds)
        taken = preparation.document->takePrompts(promptsBetweenClockReadings);
    if (!taken) {
        // A zero timer lets the event loop run between slices.
        QTimer::singleShot(0, this, &BackupTasks::takeExportSlice);
        return;
    }
    // Disconnected before the document moves out, so a late change cannot drop the prepared
    // export.
    disconnect(preparation.changes);
    m_preparedExport = std::move(preparation.document);
    m_preparation.reset();
    Logger::importExport().info(
        QStringLiteral("Export prepared: %1 tags, %2 prompts"),
        {LogArgument::number(m_preparedExport->tagCount()), LogArgument::number(m_preparedExport->promptCount())});
    setExporting(false);
    Q_EMIT exportPrepared();
}

std::optional<ExportDocument> BackupTasks::takePreparedExport() {
    return std::exchange(m_preparedExport, std::nullopt);
}

void BackupTasks::saveExport(ExportDocument document, const FileChoice& choice) {
    // With neither an error nor a path the choice was cancelled and nothing is done.
    if (choice.error)
        failExport(*choice.error);
    else if (!choice.paths.isEmpty())
        writeExport(std::move(document), choice.paths.first());
}

void BackupTasks::failExport(const QString& description) {
    logExportFailed(description);
    m_exportFailure = description;
    Q_EMIT exportFailed();
}

std::optional<QString> BackupTasks::takeExportFailure() {
    return std::exchange(m_exportFailure, std::nullopt);
}

void BackupTasks::writeExport(ExportDocument document, const QString& filePath) {
    setExporting(true);
    // Shared by the worker and the stop function, which sets it for write to see.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    runAside(
        [this, document = std::move(document), filePath, cancelled]() mutable {
            // Let go here, not where the thread is deleted: a large library's texts take a while.
            const ExportDocument written = std::move(document);
            const std::optional<QString> error = written.write(filePath, *cancelled);
            QMetaObject::invokeMethod(
                this,
                [this, error, filePath] {
                    // Cleared before failExport, so listeners to exportFailed see no export under
                    // way.
                    setExporting(false);
                    if (error) {
                        failExport(*error);
                        return;
                    }
                    // One file was written, whatever the number of records in it.
                    logImportExportResult(QStringLiteral("Export"), 1, true);
                    Logger::importExport().info(QStringLiteral("Export saved to: %1"),
                                                {LogArgument::publicText(QFileInfo(filePath).fileName())});
                },
                Qt::QueuedConnection);
        },
        [cancelled] { *cancelled = true; });
}
