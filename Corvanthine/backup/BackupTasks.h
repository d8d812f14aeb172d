#pragma once

#include "ExportDocument.h"
#include "ImportResult.h"

#include <QObject>
#include <functional>

class ModelContext;
class QThread;
struct ImportOutcome;

// The export and import work of the application, made once by the composition root: work started
// in the settings sheet goes on when the sheet closes, and its outcome is announced to whoever shows
// it then. The reading and writing of files and the import's saving run on threads of their own, so
// no step holds the GUI thread long; the context sees an import when it is saved, as one change.
class BackupTasks : public QObject {
    Q_OBJECT

public:
    explicit BackupTasks(QObject* parent = nullptr);
    // Stops the work still running and waits for it: an import not saved yet leaves nothing of itself
    // in the store (one saved already stays whole), an export leaves any older file as it was.
    ~BackupTasks() override;

    bool isImporting() const { return m_isImporting; }
    bool isExporting() const { return m_isExporting; }

    // Reads the backup file at `filePath` and merges it into the context's library (see
    // BackupImport), saved in one transaction; the outcome comes with importFinished. The import is
    // one unit of work: when the file cannot be read or the save fails, nothing of it is saved or in
    // the context, and every pending change of the context is left as it was; edits made meanwhile
    // are kept. The library is matched as it was when the import began. The context must outlive this.
    void importData(const QString& filePath, ModelContext& context);

    // Writes a prepared export to `filePath`; the outcome is logged, and a failure announced with
    // exportFailed.
    void writeExport(ExportDocument document, const QString& filePath);

Q_SIGNALS:
    void importingChanged(bool importing);
    void exportingChanged(bool exporting);
    void importFinished(const ImportResult& result);
    // An export could not be written; `description` says why.
    void exportFailed(const QString& description);

private:
    void setImporting(bool importing);
    void setExporting(bool exporting);
    void startImport(const QString& filePath, ModelContext& context);
    void finishImport(ModelContext& context, ImportOutcome& outcome);
    void finishWith(const ImportResult& result);
    // Runs `work` on a thread of its own; `stop` asks it to finish early.
    void runAside(std::function<void()> work, std::function<void()> stop);

    bool m_isImporting = false;
    bool m_isExporting = false;
    struct Running {
        QThread* thread;
        std::function<void()> stop;
    };
    QList<Running> m_running;
};
