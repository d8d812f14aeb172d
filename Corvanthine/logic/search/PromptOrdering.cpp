/*
 * Puts into code the search and order rules both lists share. A query is trimmed and lowercased
 * once, and each prompt text is lowercased per test before a substring check. Ordering builds one
 * key per prompt from its group, time and input position, then stable-sorts the keys, so each date
 * is read once. fetchPromptsNewestFirst keys on updatedAt alone. filteredPrompts matches first and
 * orders only the survivors.
 */
#include "logic/search/PromptOrdering.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContext.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Invalid or missing dates map to the smallest qint64, so in newest-first order they sort after
// every real date.
constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

qint64 sortableTime(const QDateTime& date) {
    return date.isValid() ? date.toMSecsSinceEpoch() : distantPast;
}

// One comparable key per prompt, so a sort of a large library reads each date once instead of in
// every comparison. Ordering by (group, newest time first) is exactly sortPromptsPinnedFirst.
struct OrderKey {
    int group;   // 0 pinned, 1 unpinned
    qint64 time; // pinnedAt for pinned prompts, updatedAt for the others
    // Index into the input list, used after the sort to move each prompt into place.
    qsizetype position;
};

OrderKey orderKey(const Prompt& prompt, qsizetype position) {
    // A pinned prompt without pinnedAt goes after every dated pinned prompt, but its group 0 still
    // keeps it before every unpinned one.
    if (prompt.isPinned())
        return {0, prompt.pinnedAt() ? sortableTime(*prompt.pinnedAt()) : distantPast, position};
    return {1, sortableTime(prompt.updatedAt()), position};
}

} // namespace

QString promptSearchQuery(const QString& searchText) {
    return searchText.trimmed().toLower();
}

bool promptMatchesSearch(const Prompt& prompt, const QString& trimmedLowerQuery) {
    if (trimmedLowerQuery.isEmpty())
        return true;
    if (prompt.title().toLower().contains(trimmedLowerQuery))
        return true;
    if (prompt.body().toLower().contains(trimmedLowerQuery))
        return true;
    return std::any_of(prompt.tags().cbegin(), prompt.tags().cend(),
                       [&](const TagPtr& tag) { return tag->name().toLower().contains(trimmedLowerQuery); });
}

bool sortPromptsPinnedFirst(const Prompt& a, const Prompt& b) {
    if (a.isPinned() != b.isPinned())
        return a.isPinned();
    if (a.isPinned()) {
        const qint64 aTime = a.pinnedAt() ? sortableTime(*a.pinnedAt()) : distantPast;
        const qint64 bTime = b.pinnedAt() ? sortableTime(*b.pinnedAt()) : distantPast;
        return aTime > bTime;
    }
    return sortableTime(a.updatedAt()) > sortableTime(b.updatedAt());
}

QList<PromptPtr> orderedPrompts(QList<PromptPtr> prompts) {
    std::vector<OrderKey> keys;
    keys.reserve(size_t(prompts.size()));
    for (qsizetype i = 0; i < prompts.size(); ++i)
        keys.push_back(orderKey(*prompts.at(i), i));
    // Group ascending, then time descending. Being stable, it keeps input order on equal times:
    // two unpinned prompts both updated at the same instant stay in fetched order.
    std::stable_sort(keys.begin(), keys.end(), [](const OrderKey& a, const OrderKey& b) {
        return a.group != b.group ? a.group < b.group : a.time > b.time;
    });
    QList<PromptPtr> ordered;
    ordered.reserve(prompts.size());
    for (const OrderKey& key : keys)
        ordered.append(std::move(prompts[key.position]));
    return ordered;
}

QList<PromptPtr> filteredPrompts(const QList<PromptPtr>& prompts, const QString& searchText) {
    const QString query = promptSearchQuery(searchText);
    // No query means every prompt, still put in the prompt order.
    if (query.isEmpty())
        return orderedPrompts(prompts);
    QList<PromptPtr> matching;
    for (const PromptPtr& prompt : prompts) {
        if (promptMatchesSearch(*prompt, query))
            matching.append(prompt);
    }
    return orderedPrompts(std::move(matching));
}

QList<PromptPtr> fetchPromptsNewestFirst(const ModelContext& context) {
    std::vector<std::pair<qint64, PromptPtr>> keyed;
    const QList<PromptPtr> prompts = context.fetchPrompts();
    keyed.reserve(size_t(prompts.size()));
    for (const PromptPtr& prompt : prompts)
        keyed.emplace_back(sortableTime(prompt->updatedAt()), prompt);
    // Stable, so prompts with equal updatedAt keep the store's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<PromptPtr> sorted;
    sorted.reserve(prompts.size());
    for (auto& [time, prompt] : keyed)
        sorted.append(std::move(prompt));
    return sorted;
}
