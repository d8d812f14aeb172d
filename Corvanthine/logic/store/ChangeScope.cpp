/*
 * Registers the scope's journal with the context for the scope's lifetime; a failed save reverts
 * only this journal's records, and once the context is gone every call does nothing or reports a
 * closed store.
 */
#include "logic/store/ChangeScope.h"

#include "logic/store/ModelContext.h"

ChangeScope::ChangeScope(ModelContext& context)
    : m_context(&context) {
    context.beginScope(m_journal);
}

ChangeScope::~ChangeScope() {
    if (m_context)
        m_context->endScope(m_journal);
}

std::optional<StoreError> ChangeScope::saveOrRevert() {
    if (!m_context)
        return StoreError{QStringLiteral("The store is closed")};
    auto error = m_context->save();
    if (error)
        revert();
    return error;
}

void ChangeScope::revert() {
    if (m_context)
        m_context->revertScope(m_journal);
}
