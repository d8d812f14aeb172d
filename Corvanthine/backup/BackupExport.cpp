/*
 * Wraps the parts of an export that need no window with their log lines: building the export
 * document from the library, and recording whether the file was saved or not.
 */
#include "BackupExport.h"

#include "core/LogHelpers.h"
#include "core/Logger.h"

#include <QFileInfo>

ExportDocument prepareBackupExport(const ModelContext& context) {
    const Logger& log = Logger::importExport();
    log.info(QStringLiteral("Starting data export"));
    // The whole library is taken here; the log line after it gives the counts actually captured.
    ExportDocument document = ExportDocument::of(context);
    log.info(QStringLiteral("Export prepared: %1 tags, %2 prompts"),
             {LogArgument::number(document.tagCount()), LogArgument::number(document.promptCount())});
    return document;
}

void logExportSaved(const QString& filePath) {
    // One file was written, whatever the number of records in it.
    logImportExportResult(QStringLiteral("Export"), 1, true);
    // Only the file name is logged, never the folders leading to it.
    Logger::importExport().info(QStringLiteral("Export saved to: %1"),
                                {LogArgument::publicText(QFileInfo(filePath).fileName())});
}

void logExportFailed(const QString& description) {
    // A failed export counts as zero files written.
    logImportExportResult(QStringLiteral("Export"), 0, false);
    Logger::importExport().error(QStringLiteral("Export failed: %1"), {LogArgument::publicText(description)});
}
