/*
 * Forwards a record's change notices to its owning context; a record without a context changes
 * without telling anyone.
 */
#include "logic/store/StoredRecord.h"

#include "logic/store/ModelContext.h"

void StoredRecord::willChange(Change change) {
    if (m_context)
        m_context->recordWillChange(*this, static_cast<int>(change));
}

void StoredRecord::didChange() {
    if (m_context)
        m_context->recordDidChange();
}
