#pragma once

#include "core/RecordPointers.h"

#include <QList>

class ModelContext;
struct ExportedData;

// What merging a backup into the library created.
struct BackupMergeOutcome {
    QList<TagPtr> insertedTags;
    QList<PromptPtr> insertedPrompts;
    qint64 versionsCount = 0; // versions created for the inserted prompts
};

// Merges a backup into the context's library without saving it. Tags are matched by name: an
// existing tag is reused as it is, otherwise one is created with the file's name and colour and new
// dates. Prompts are matched by title: one whose title exists is skipped, otherwise it is created
// unpinned with the file's dates, the tags its identifiers map to and its versions (re-pointed to
// it, keeping their own dates and tag texts). Names and titles are equal when canonically
// equivalent; case and spaces count. Records created earlier in the same merge take part in the
// matching. Existing records are never changed.
BackupMergeOutcome mergeBackup(const ExportedData& data, ModelContext& context);
