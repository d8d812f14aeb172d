/*
 * Gathers the history sheet's operations on top of PromptVersionManager and sameText: ordering,
 * numbering, comparison with the prompt, pairing of stored tags, and a restore that snapshots,
 * restores and saves within one ChangeScope.
 */
#include "logic/history/VersionHistory.h"

#include "logic/history/LineDiff.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/history/SameText.h"
#include "logic/log/LogHelpers.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/store/ChangeScope.h"
#include "logic/store/ModelContext.h"

namespace VersionHistory {

QList<PromptVersionPtr> sortedVersions(const Prompt& prompt) {
    return PromptVersionManager::ranked(prompt.versions());
}

QString versionTitle(qsizetype position, qsizetype count) {
    // Example: with 5 versions, position 0 reads "Version 5" and position 4 reads "Version 1".
    return QStringLiteral("Version ") + QString::number(count - position);
}

bool differsFromPrompt(const PromptVersion& version, const Prompt& prompt) {
    return !sameText(version.title(), prompt.title()) || !sameText(version.body(), prompt.body());
}

QList<StoredTag> storedTags(const PromptVersion& version) {
    QList<StoredTag> tags;
    const qsizetype count = qMin(version.tagNames().size(), version.tagColors().size());
    for (qsizetype i = 0; i < count; ++i)
        tags.append({version.tagNames().at(i), version.tagColors().at(i)});
    return tags;
}

std::optional<StoreError> restoreVersion(const PromptVersion& version, Prompt& prompt, ModelContext& context,
                                         qint64 limit) {
    // A detached copy carries the chosen texts: the snapshot below may delete the version itself
    // when it is the oldest of a full history.
    const PromptVersion chosen(prompt.id(), version.title(), version.body(), {});

    // The scope opens before the snapshot so that saveOrRevert can undo both the new version and
    // the prompt's changed texts together.
    ChangeScope scope(context);
    const PromptVersionManager manager;
    // The snapshot is taken before the restore, so the text being replaced is kept as the newest
    // version.
    manager.createVersion(prompt, context, limit);
    manager.restoreVersion(chosen, prompt);

    auto error = scope.saveOrRevert();
    if (error)
        logDataError(QStringLiteral("restoring version"), error->description);
    return error;
}

} // namespace VersionHistory
