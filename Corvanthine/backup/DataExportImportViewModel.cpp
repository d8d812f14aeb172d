#include "DataExportImportViewModel.h"

#include "BackgroundWork.h"
#include "BackupFormat.h"
#include "BackupMerge.h"
#include "BackupReader.h"
#include "core/ChangeScope.h"
#include "core/LogHelpers.h"
#include "core/Logger.h"
#include "core/ModelContext.h"

#include <QFileInfo>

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

namespace {

ImportResult failedImport(const QString& description) {
    logImportExportResult(QStringLiteral("Import"), 0, false);
    Logger::importExport().error(QStringLiteral("Import failed: %1"), {LogArgument::publicText(description)});
    return {false, 0, 0, 0, {QStringLiteral("Failed to import data: ") + description}};
}

} // namespace

void DataExportImportViewModel::importData(const QString& filePath, ModelContext& context) {
    setImporting(true);
    Logger::importExport().info(QStringLiteral("Starting data import from: %1"),
                                {LogArgument::publicText(QFileInfo(filePath).fileName())});
    // Reading and decoding take the time on a large file; they touch no record, so they run aside
    // while the pane shows that it is busy. The merge and the save come back to this thread.
    runInBackground(
        this, [filePath] { return readBackupFile(filePath); },
        [this, context = &context](std::variant<ExportedData, BackupReadError> decoded) {
            setImportResult(mergeAndSave(decoded, *context));
            setShowingImportAlert(true);
            setImporting(false);
        });
}

ImportResult DataExportImportViewModel::mergeAndSave(std::variant<ExportedData, BackupReadError>& decoded,
                                                     ModelContext& context) {
    if (auto* error = std::get_if<BackupReadError>(&decoded))
        return failedImport(error->description);
    const ExportedData& data = std::get<ExportedData>(decoded);
    Logger::importExport().info(QStringLiteral("Import file decoded: %1 tags, %2 prompts"),
                                {LogArgument::number(data.tags.size()), LogArgument::number(data.prompts.size())});

    // The import is one unit of work: when the save fails, its own records are taken back, and
    // whatever else was pending stays pending, so a later save writes none of it.
    ChangeScope scope(context);
    const BackupMergeOutcome outcome = mergeBackup(data, context);
    if (const auto error = scope.saveOrRevert())
        return failedImport(error->description);
    const qint64 tags = outcome.insertedTags.size();
    const qint64 prompts = outcome.insertedPrompts.size();
    logImportExportResult(QStringLiteral("Import"), tags + prompts, true);
    return {true, tags, prompts, outcome.versionsCount, {}};
}
