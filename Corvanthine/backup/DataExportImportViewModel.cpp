#include "DataExportImportViewModel.h"

DataExportImportViewModel::DataExportImportViewModel(QObject* parent)
    : QObject(parent) {}

void DataExportImportViewModel::setExporting(bool exporting) {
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
    m_importResult = result;
    Q_EMIT importResultChanged();
}
