#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoredRecord.h"

#include <QHash>
#include <QList>
#include <memory>
#include <vector>

// The records one change scope touched, each as it was just before the scope first touched it, so
// they can be put back exactly: fields, the saved state kept for a rollback, and the context's marks
// (owner context, pending insert, deleted, dirty). Used by ModelContext for ChangeScope.
class ChangeJournal {
public:
    ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;
    ~ChangeJournal();

    bool isEmpty() const { return m_entries.empty(); }
    // Remembers the record as it is now, unless it is remembered already.
    void remember(StoredRecord& record);
    // The prompt's versions were read from the file after it was remembered; reading changes nothing.
    void versionsLoaded(const Prompt& prompt);
    // Puts every remembered record back as it was remembered and forgets them all; returns them.
    QList<std::shared_ptr<StoredRecord>> putBack();
    // Forgets every record: their changes are saved or were undone some other way.
    void clear();

private:
    struct Entry;
    std::vector<Entry> m_entries;
    QHash<const StoredRecord*, std::size_t> m_index;
};
