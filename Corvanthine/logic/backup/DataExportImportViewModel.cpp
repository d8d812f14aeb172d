/*
 * Carries the data pane's bindable state while the application's BackupTasks does the work. The
 * busy flags start from the tasks' own flags and follow their signals, and the export steps pass
 * straight through to the tasks. A finished import is taken from the tasks into importResult, with
 * the alert raised.
 */
#include "logic/backup/DataExportImportViewModel.h"

#include "logic/backup/BackupTasks.h"

DataExportImportViewModel::DataExportImportViewModel(BackupTasks& tasks, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_isExporting(tasks.isExporting())
    , m_isImporting(tasks.isImporting()) {
    // The flags were copied from the tasks above, so a pane opened while work still runs shows it
    // busy; these connections keep them in step afterwards.
    connect(&tasks, &BackupTasks::importingChanged, this, &DataExportImportViewModel::setImporting);
    connect(&tasks, &BackupTasks::exportingChanged, this, &DataExportImportViewModel::setExporting);
    connect(&tasks, &BackupTasks::exportPrepared, this, &DataExportImportViewModel::exportPrepared);
    connect(&tasks, &BackupTasks::exportFailed, this, &DataExportImportViewModel::exportFailed);
    connect(&tasks, &BackupTasks::importFinished, this, [this] {
        // Taking empties the tasks' slot, so each result is shown once; when something else took
        // it first, nothing here changes.
        if (const std::optional<ImportResult> result = m_tasks.takeImportResult()) {
            // The result is set before the alert, so a view reacting to the alert already finds it
            // filled.
            setImportResult(*result);
            setShowingImportAlert(true);
        }
    });
}

void DataExportImportViewModel::setExporting(bool exporting) {
    // An unchanged value emits nothing, here and in the two setters below.
    if (exporting == m_isExporting)
        return;
    m_isExporting = exporting;
    Q_EMIT isExportingChanged(exporting);
}

void DataExportImportViewModel::setImporting(bool importing) {
    if (importing == m_isImporting)
        return;
    m_isImporting = importing;
    Q_EMIT isImportingChanged(importing);
}

void DataExportImportViewModel::setShowingImportAlert(bool showing) {
    if (showing == m_showingImportAlert)
        return;
    m_showingImportAlert = showing;
    Q_EMIT showingImportAlertChanged(showing);
}

void DataExportImportViewModel::setImportResult(const ImportResult& result) {
    // Replaced and announced every time, even when it equals the last result.
    m_importResult = result;
    Q_EMIT importResultChanged();
}

void DataExportImportViewModel::importData(const QString& filePath, ModelContext& context) {
    m_tasks.importData(filePath, context);
}

void DataExportImportViewModel::prepareExport(ModelContext& context) {
    m_tasks.prepareExport(context);
}

std::optional<ExportDocument> DataExportImportViewModel::takePreparedExport() {
    return m_tasks.takePreparedExport();
}

void DataExportImportViewModel::saveExport(ExportDocument document, const FileChoice& choice) {
    m_tasks.saveExport(std::move(document), choice);
}

std::optional<QString> DataExportImportViewModel::takeExportFailure() {
    return m_tasks.takeExportFailure();
}
