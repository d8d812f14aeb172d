#pragma once

#include "logic/backup/ExportDocument.h"
#include "logic/backup/ImportResult.h"
#include "platform/FileChooser.h"

#include <QObject>
#include <optional>

class BackupTasks;
class ModelContext;

// The observable state of the settings' data-management pane. The settings sheet makes a new one
// each time it opens, so an earlier import's result is never shown again; the work itself belongs to
// the application's BackupTasks, which outlast the sheet, and the busy flags follow it.
class DataExportImportViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isExporting READ isExporting WRITE setExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isImporting READ isImporting WRITE setImporting NOTIFY isImportingChanged)
    Q_PROPERTY(
        bool showingImportAlert READ showingImportAlert WRITE setShowingImportAlert NOTIFY showingImportAlertChanged)

public:
    explicit DataExportImportViewModel(BackupTasks& tasks, QObject* parent = nullptr);

    bool isExporting() const { return m_isExporting; }
    void setExporting(bool exporting);
    bool isImporting() const { return m_isImporting; }
    void setImporting(bool importing);
    bool showingImportAlert() const { return m_showingImportAlert; }
    void setShowingImportAlert(bool showing);
    // The outcome of the last import; none until one ran.
    const std::optional<ImportResult>& importResult() const { return m_importResult; }
    void setImportResult(const ImportResult& result);

    // Starts the import of the backup file at `filePath` into the context's library (see
    // BackupTasks::importData); its outcome comes in importResult, with the alert raised and
    // isImporting false again.
    void importData(const QString& filePath, ModelContext& context);
    // The export's steps (see BackupTasks): taking the library, then what the save dialog answered.
    void prepareExport(ModelContext& context);
    std::optional<ExportDocument> takePreparedExport();
    void saveExport(ExportDocument document, const FileChoice& choice);
    std::optional<QString> takeExportFailure();

Q_SIGNALS:
    void isExportingChanged(bool exporting);
    void isImportingChanged(bool importing);
    void showingImportAlertChanged(bool showing);
    void importResultChanged();
    // A prepared export waits for its save dialog, or an export failed: each to be taken.
    void exportPrepared();
    void exportFailed();

private:
    BackupTasks& m_tasks;
    bool m_isExporting = false;
    bool m_isImporting = false;
    bool m_showingImportAlert = false;
    std::optional<ImportResult> m_importResult;
};
