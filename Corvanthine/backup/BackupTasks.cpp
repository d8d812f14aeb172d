/*
 * Runs backup imports and exports on threads of their own and brings each outcome back to the GUI
 * thread. An import first waits for the store's integrity check. In one event-loop turn it then
 * takes the store's batch writer and builds a BackupImport over the library as it is. The import's
 * thread reads the file, commits and queues finishImport, which reports damage, hands the created
 * records to the context and emits importFinished. runAside keeps each thread with its stop
 * function in m_running until the thread finishes, so the destructor can stop and join whatever is
 * still listed.
 */
#include "BackupTasks.h"

#include "BackupExport.h"
#include "BackupImport.h"
#include "core/LogHelpers.h"
#include "core/Logger.h"
#include "core/ModelContext.h"
#include "core/StoreBatchWriter.h"
#include "core/StoreDatabase.h"
#include "core/StoreHealth.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <mutex>

// What an import's thread hands back.
struct ImportOutcome {
    // Set when the file cannot be opened or read, or when the commit fails; the record lists below
    // stay empty then and nothing reaches the context.
    std::optional<QString> failure;
    // Taken from the writer whether or not the import failed, so finishImport can report store
    // damage even for a failed import.
    std::optional<StoreError> damage;
    BackupFileSummary summary;
    QList<TagPtr> tags;
    QList<PromptPtr> prompts;
    qint64 versions = 0;
};

namespace {

// An import under way: the writer is let go by the import's thread, and may be interrupted meanwhile
// from the GUI thread.
struct ImportJob {
    // Lets stop() on the GUI thread and closeWriter() on the import's thread touch `writer` one at
    // a time, so interrupt is never called on a writer being reset.
    std::mutex writerLock;
    std::unique_ptr<StoreBatchWriter> writer;
    std::unique_ptr<BackupImport> import;

    // The import is cancelled first; the writer is interrupted only while it still exists, so
    // after closeWriter this only cancels.
    void stop() {
        import->cancel();
        std::lock_guard lock(writerLock);
        if (writer)
            writer->interrupt();
    }

    void closeWriter() {
        std::lock_guard lock(writerLock);
        writer.reset();
    }
};

// Logs the import as failed with zero records and returns a result with all counts zero, whose
// message is the description after "Failed to import data: ".
ImportResult failedImport(const QString& description) {
    logImportExportResult(QStringLiteral("Import"), 0, false);
    Logger::importExport().error(QStringLiteral("Import failed: %1"), {LogArgument::publicText(description)});
    return {false, 0, 0, 0, {QStringLiteral("Failed to import data: ") + description}};
}

} // namespace

BackupTasks::BackupTasks(QObject* parent)
    : QObject(parent) {}

// Every thread is asked to stop before any is waited for, so they wind down together rather than
// one after another. A thread still listed has not had its finished handler run, and that handler
// is tied to this object, so the thread is deleted here.
BackupTasks::~BackupTasks() {
    for (const Running& running : std::as_const(m_running))
        running.stop();
    for (const Running& running : std::as_const(m_running)) {
        running.thread->wait();
        delete running.thread;
    }
}

// The signal is emitted only on a real change, so a repeated call is silent.
void BackupTasks::setImporting(bool importing) {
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

// The thread is listed before it starts, so a stop reaches it from its first moment. The finished
// handler runs on this object's thread; it unlists the thread and deletes it later.
void BackupTasks::runAside(std::function<void()> work, std::function<void()> stop) {
    QThread* thread = QThread::create(std::move(work));
    m_running.append({thread, std::move(stop)});
    connect(thread, &QThread::finished, this, [this, thread] {
        m_running.removeIf([thread](const Running& running) { return running.thread == thread; });
        thread->deleteLater();
    });
    thread->start();
}

// The importing flag goes up before any check, so every path, the early failure included, ends in
// finishWith and brings it down again. The context is captured by reference into the deferred
// start, which is why it must outlive this object.
void BackupTasks::importData(const QString& filePath, ModelContext& context) {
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
    // A store already known to be damaged refuses writes, and its refusal becomes the import's
    // failure before any writer is taken.
    if (database.health().isDamaged()) {
        finishWith(failedImport(database.health().writeRefusal().description));
        return;
    }
    // The library as it is now, and the store's write lock taken in the same turn of the event loop,
    // so the file cannot change between the two.
    auto job = std::make_shared<ImportJob>();
    auto begun = StoreBatchWriter::begin(database.filePath());
    if (auto* error = std::get_if<StoreError>(&begun)) {
        finishWith(failedImport(error->description));
        return;
    }
    job->writer = std::move(std::get<std::unique_ptr<StoreBatchWriter>>(begun));
    // The library is read from the context here, on the GUI thread. The worker thread touches the
    // context only inside the call it queues back.
    job->import = std::make_unique<BackupImport>(ImportLibrary::of(context), *job->writer);

    runAside(
        [this, job, filePath, &context] {
            // Shared, so the queued finishImport still holds the outcome after this thread's
            // function has returned.
            auto outcome = std::make_shared<ImportOutcome>();
            QFile file(filePath);
            const QString name = QFileInfo(filePath).fileName();
            if (!file.open(QIODevice::ReadOnly))
                outcome->failure =
                    QStringLiteral("The file “%1” could not be opened: %2").arg(name, file.errorString());
            else
                outcome->failure = job->import->read(file, name);
            // A commit is tried only after a successful read; a commit error becomes the failure.
            if (!outcome->failure) {
                if (auto error = job->writer->commit())
                    outcome->failure = error->description;
            }
            outcome->damage = job->writer->damage();
            if (!outcome->failure) {
                outcome->summary = job->import->summary();
                outcome->tags = job->import->createdTags();
                outcome->prompts = job->import->createdPrompts();
                outcome->versions = job->import->createdVersions();
            }
            // Read before the outcome is handed over, because once finishImport is queued the GUI
            // thread may be using the outcome, and this thread no longer touches it.
            const bool saved = !outcome->failure;
            // The GUI thread hears the outcome before the journal is folded in and the writer
            // closed, so finishImport may run while these two steps are still going on.
            QMetaObject::invokeMethod(
                this, [this, outcome, &context] { finishImport(context, *outcome); }, Qt::QueuedConnection);
            if (saved)
                job->writer->foldJournalIn();
            // Reset under the lock, so a stop() arriving later finds no writer to interrupt.
            job->closeWriter();
        },
        [job] { job->stop(); });
}

// Damage is reported before the failure check, so a failed import that harmed the store still
// marks it. The logged counts come from the file's summary. The result's counts come from the
// created lists handed to the context, so the two can differ.
void BackupTasks::finishImport(ModelContext& context, ImportOutcome& outcome) {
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
    context.takeInSaved(outcome.tags, outcome.prompts);
    const qint64 tags = outcome.tags.size();
    const qint64 prompts = outcome.prompts.size();
    logImportExportResult(QStringLiteral("Import"), tags + prompts, true);
    finishWith({true, tags, prompts, outcome.versions, {}});
}

// importFinished is emitted while isImporting is still true; importingChanged(false) follows it.
void BackupTasks::finishWith(const ImportResult& result) {
    Q_EMIT importFinished(result);
    setImporting(false);
}

// The flag is shared between the writing thread and the stop function; setting it is the only way
// the destructor can ask document.write to end early. On failure the exporting flag goes down
// before exportFailed is emitted.
void BackupTasks::writeExport(ExportDocument document, const QString& filePath) {
    setExporting(true);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    runAside(
        [this, document = std::move(document), filePath, cancelled] {
            const std::optional<QString> error = document.write(filePath, *cancelled);
            QMetaObject::invokeMethod(
                this,
                [this, error, filePath] {
                    if (error) {
                        logExportFailed(*error);
                        setExporting(false);
                        Q_EMIT exportFailed(*error);
                        return;
                    }
                    logExportSaved(filePath);
                    setExporting(false);
                },
                Qt::QueuedConnection);
        },
        [cancelled] { *cancelled = true; });
}
