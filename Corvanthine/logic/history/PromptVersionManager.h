#pragma once

#include "logic/store/RecordPointers.h"

class ModelContext;

// Keeps each prompt's bounded history of earlier states. Neither operation saves the context.
class PromptVersionManager {
public:
    // Freezes the prompt's current title, body and tags into a new version unless the newest
    // version already holds the same title and body, then keeps only the `limit` newest versions.
    // The limit is used as given: 0 (or less) keeps none. Otherwise the version just taken is never
    // the one pruned, so the text before an edit is not lost even when an older version carries a
    // later date.
    void createVersion(Prompt& prompt, ModelContext& context, qint64 limit) const;
    // Copies the version's title and body into the prompt and stamps updatedAt; tags stay.
    void restoreVersion(const PromptVersion& version, Prompt& prompt) const;

    // The prompt's versions, newest createdAt first; equal dates keep their list order.
    static QList<PromptVersionPtr> ranked(const QList<PromptVersionPtr>& versions);
};
