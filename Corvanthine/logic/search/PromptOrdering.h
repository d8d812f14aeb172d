#pragma once

#include "logic/store/RecordPointers.h"

#include <QString>

class ModelContext;
class Prompt;

// The rules both prompt lists share (the library window's list and the quick-access panel), so a
// prompt is found and placed the same way in each.

// The search text as the lists compare it: trimmed of white space and line breaks at both ends,
// then lowercased. Empty means "no search".
QString promptSearchQuery(const QString& searchText);

// True when the query (already trimmed and lowercased) is empty or occurs in the lowercased title,
// body or name of one of the prompt's tags. The prompt's own texts are not trimmed.
bool promptMatchesSearch(const Prompt& prompt, const QString& trimmedLowerQuery);

// True when a goes strictly before b: pinned prompts first, the latest pinnedAt first (a missing
// one counts as the distant past), then the unpinned ones, the latest updatedAt first.
bool sortPromptsPinnedFirst(const Prompt& a, const Prompt& b);

// The prompts sorted by sortPromptsPinnedFirst with a stable sort: equal dates keep their order.
QList<PromptPtr> orderedPrompts(QList<PromptPtr> prompts);

// The prompts that match the search text (as typed), in the prompt order.
QList<PromptPtr> filteredPrompts(const QList<PromptPtr>& prompts, const QString& searchText);

// Every live prompt of the context, the latest updatedAt first, equal dates in store order: the
// query both lists start from.
QList<PromptPtr> fetchPromptsNewestFirst(const ModelContext& context);
