/*
 * Keeps the prompt search index lazily in step with the model context. A change of the context
 * only sets the stale flag and re-emits. The next call to any accessor rebuilds the index from the
 * context's prompts, in prompt order, before it answers.
 */
#include "LivePromptIndex.h"

#include "PromptOrdering.h"
#include "core/ModelContext.h"

LivePromptIndex::LivePromptIndex(ModelContext& context, QObject* parent)
    : QObject(parent)
    , m_context(&context) {
    connect(&context, &ModelContext::changed, this, [this] {
        m_stale = true;
        Q_EMIT changed();
    });
}

void LivePromptIndex::refreshIfStale() {
    if (!m_stale)
        return;
    m_stale = false;
    // If the context has been destroyed, the QPointer reads null and the index is updated with an
    // empty list.
    m_index.update(m_context ? orderedPrompts(fetchPromptsNewestFirst(*m_context)) : QList<PromptPtr>());
}

const PromptSearchIndex& LivePromptIndex::index() {
    refreshIfStale();
    return m_index;
}

const QList<PromptPtr>& LivePromptIndex::prompts() {
    refreshIfStale();
    return m_index.prompts();
}

QList<PromptPtr> LivePromptIndex::filter(const QString& searchText) {
    refreshIfStale();
    return m_index.filter(searchText);
}
