#include "BackupExport.h"

#include "core/LogHelpers.h"
#include "core/Logger.h"
#include "core/ModelContext.h"
#include "core/NaturalTextOrder.h"
#include "core/Prompt.h"
#include "core/Tag.h"

#include <QFileInfo>

ExportedData prepareBackupExport(const ModelContext& context) {
    const Logger& log = Logger::importExport();
    log.info(QStringLiteral("Starting data export"));
    const QList<TagPtr> tags =
        context.fetchTags({}, [](const Tag& a, const Tag& b) { return naturalTextLessThan(a.name(), b.name()); });
    const QList<PromptPtr> prompts =
        context.fetchPrompts({}, [](const Prompt& a, const Prompt& b) { return a.updatedAt() > b.updatedAt(); });
    log.info(QStringLiteral("Export prepared: %1 tags, %2 prompts"),
             {LogArgument::number(tags.size()), LogArgument::number(prompts.size())});
    return ExportedData::from(tags, prompts);
}

void logExportSaved(const QString& filePath) {
    // One file was written, whatever the number of records in it.
    logImportExportResult(QStringLiteral("Export"), 1, true);
    Logger::importExport().info(QStringLiteral("Export saved to: %1"),
                                {LogArgument::publicText(QFileInfo(filePath).fileName())});
}

void logExportFailed(const QString& description) {
    logImportExportResult(QStringLiteral("Export"), 0, false);
    Logger::importExport().error(QStringLiteral("Export failed: %1"), {LogArgument::publicText(description)});
}
