/*
 * Turns an optional import outcome into alert text: nothing when there is none, otherwise a header
 * chosen by success, then the three counts.
 */
#include "logic/backup/ImportResult.h"

std::optional<QString> importResultMessage(const std::optional<ImportResult>& result) {
    if (!result)
        return std::nullopt;
    const QString counts = QStringLiteral("Imported:\n• %1 tags\n• %2 prompts\n• %3 versions")
                               .arg(result->importedTagsCount)
                               .arg(result->importedPromptsCount)
                               .arg(result->importedVersionsCount);
    if (result->success)
        return QStringLiteral("Import completed successfully!\n\n") + counts;
    // On failure the error texts follow the counts, one per line.
    return QStringLiteral("Import completed with issues:\n\n") + counts + QStringLiteral("\n\nErrors:\n") +
           result->errors.join(u'\n');
}
