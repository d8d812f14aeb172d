#include "logic/history/PromptVersionManager.h"

#include "logic/history/SameText.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/store/ModelContext.h"

#include <algorithm>

QList<PromptVersionPtr> PromptVersionManager::ranked(const QList<PromptVersionPtr>& versions) {
    QList<PromptVersionPtr> result = versions;
    std::stable_sort(result.begin(), result.end(), [](const PromptVersionPtr& a, const PromptVersionPtr& b) {
        return a->createdAt() > b->createdAt();
    });
    return result;
}

void PromptVersionManager::createVersion(Prompt& prompt, ModelContext& context, qint64 limit) const {
    auto snapshot = std::make_shared<PromptVersion>(prompt);

    const QList<PromptVersionPtr> existing = ranked(prompt.versions());
    if (!existing.isEmpty() && sameText(existing.first()->title(), snapshot->title()) &&
        sameText(existing.first()->body(), snapshot->body()))
        return;

    prompt.appendVersion(snapshot);
    context.insert(snapshot);

    // The snapshot ranks first even when an older version carries a later date (a clock set back):
    // it holds the text as it was just before the edit.
    QList<PromptVersionPtr> ranking = ranked(prompt.versions());
    ranking.removeOne(snapshot);
    ranking.prepend(snapshot);

    // The limit as given: 0 keeps no version at all, the snapshot included.
    const qint64 keep = std::max<qint64>(limit, 0);
    for (qsizetype index = keep; index < ranking.size(); ++index)
        context.remove(ranking.at(index));
}

void PromptVersionManager::restoreVersion(const PromptVersion& version, Prompt& prompt) const {
    const QString title = version.title();
    const QString body = version.body();
    prompt.setTitle(title);
    prompt.setBody(body);
    prompt.setUpdatedAt(Clock::now());
}
