#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoreError.h"

#include <QList>
#include <QString>
#include <optional>

class ModelContext;
class Prompt;
class PromptVersion;

// What the version history sheet lists, compares and restores, apart from drawing it.
namespace VersionHistory {

// The prompt's versions, newest createdAt first; equal dates keep their list order.
QList<PromptVersionPtr> sortedVersions(const Prompt& prompt);

// "Version n" for the row at `position` (0 = newest) of `count` versions: the newest is number
// `count`, the oldest number 1.
QString versionTitle(qsizetype position, qsizetype count);

// Whether the version's title or body differs from the prompt's; tags are not compared.
bool differsFromPrompt(const PromptVersion& version, const Prompt& prompt);

// A stored tag as a version remembers it: its name and colour text.
struct StoredTag {
    QString name;
    QString colorHex;

    friend bool operator==(const StoredTag&, const StoredTag&) = default;
};

// The version's tag names paired with their colours by position, as far as both lists go.
QList<StoredTag> storedTags(const PromptVersion& version);

// Snapshots the prompt's current state (keeping at most `limit` versions), gives the prompt the
// version's title and body and saves. The version's texts are read first, so the snapshot may prune
// that very version. When the save fails, the failure is logged, the snapshot and the restore are
// undone (other pending changes of the context stay) and the error is returned.
std::optional<StoreError> restoreVersion(const PromptVersion& version, Prompt& prompt, ModelContext& context,
                                         qint64 limit);

} // namespace VersionHistory
