#pragma once

#include "logic/backup/ExportDocument.h"
#include "logic/backup/ImportResult.h"
#include "platform/FileChooser.h"

#include <QObject>
#include <functional>
#include <memory>

class ModelContext;
class QThread;
struct ImportOutcome;

// The export and import work of the application, made once by the composition root: work started
// in the settings sheet goes on when the sheet closes. Each outcome that needs the user (a prepared
// export waiting for its save dialog, an export's failure, an import's result) is kept until someone
// takes it: the settings sheet's pane when it is there, else (see BackupPresenter) the main window.
// The reading and writing of files and the import's saving run on threads of their own, and the
// library is taken for an export a part at a time, so no step holds the GUI thread long; the
// context sees an import when it is saved, as one change.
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
    // BackupImport), saved in one transaction; the outcome comes with importFinished, to be taken. The import is
    // one unit of work: when the file cannot be read or the save fails, nothing of it is saved or in
    // the context, and every pending change of the context is left as it was; edits made meanwhile
    // are kept. The library is matched as it was when the import began. The context must outlive this.
    void importData(const QString& filePath, ModelContext& context);

    std::optional<ImportResult> takeImportResult();

    // Takes the context's library for an export (isExporting meanwhile); once it is taken, the
    // document waits to be taken with the save dialog's answer (exportPrepared).
    void prepareExport(ModelContext& context);
    std::optional<ExportDocument> takePreparedExport();
    // The save dialog's answer for a prepared export: the library is written to the file chosen
    // (isExporting meanwhile), or the dialog's failure is reported; a cancelled dialog writes nothing.
    void saveExport(ExportDocument document, const FileChoice& choice);
    // Writes a prepared export to `filePath`; the outcome is logged, and a failure announced with
    // exportFailed, to be taken.
    void writeExport(ExportDocument document, const QString& filePath);
    std::optional<QString> takeExportFailure();

Q_SIGNALS:
    void importingChanged(bool importing);
    void exportingChanged(bool exporting);
    void importFinished();
    void exportPrepared();
    void exportFailed();

private:
    struct ExportPreparation {
        ModelContext* context = nullptr;
        std::optional<ExportDocument> document; // none: to be begun (again)
        QMetaObject::Connection changes;
    };

    void takeExportSlice();
    void failExport(const QString& description);
    void setImporting(bool importing);
    void setExporting(bool exporting);
    void startImport(const QString& filePath, ModelContext& context);
    void finishImport(ModelContext& context, ImportOutcome& outcome);
    void finishWith(const ImportResult& result);
    // Runs `work` on a thread of its own; `stop` asks it to finish early.
    void runAside(std::function<void()> work, std::function<void()> stop);

    bool m_isImporting = false;
    bool m_isExporting = false;
    std::optional<ImportResult> m_importResult;
    std::optional<ExportDocument> m_preparedExport;
    std::optional<QString> m_exportFailure;
    std::unique_ptr<ExportPreparation> m_preparation;
    struct Running {
        QThread* thread;
        std::function<void()> stop;
    };
    QList<Running> m_running;
};
