#pragma once

#include "PromptSearchIndex.h"

#include <QObject>
#include <QPointer>

class ModelContext;

// The library's prompts in the prompt order, searchable, kept in step with the model context: a
// change of the records marks it stale, and the next use reads the context again (re-indexing only
// the prompts whose texts changed). Outlives the views that use it, so opening a list does not
// lowercase the whole library again.
class LivePromptIndex : public QObject {
    Q_OBJECT

public:
    explicit LivePromptIndex(ModelContext& context, QObject* parent = nullptr);

    // The index, brought up to date first when the records changed since the last use.
    const PromptSearchIndex& index();
    // All prompts in the prompt order.
    const QList<PromptPtr>& prompts();
    // The prompts matching the search text as typed, in the prompt order.
    QList<PromptPtr> filter(const QString& searchText);

Q_SIGNALS:
    // The records changed; what the index returns from now on reflects the change.
    void changed();

private:
    void refreshIfStale();

    QPointer<ModelContext> m_context;
    PromptSearchIndex m_index;
    bool m_stale = true;
};
