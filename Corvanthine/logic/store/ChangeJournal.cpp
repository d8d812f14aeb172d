/*
 * Snapshots records before they change so that they can later be restored. remember copies a
 * record's fields and bookkeeping once, versionsLoaded fills in a prompt history read after the
 * snapshot, and putBack writes every snapshot back in the order remembered and then empties the
 * journal. m_index maps a record's address to its entry's position in m_entries.
 */
#include "logic/store/ChangeJournal.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"

struct ChangeJournal::Entry {
    std::shared_ptr<StoredRecord> record; // kept alive so it can be put back
    std::unique_ptr<StoredRecord::FieldsCopy> fields;
    ModelContext* context = nullptr;
    quint64 sequence = 0;
    int dirty = 0;
    bool touched = false;
    bool pendingInsert = false;
    bool deleted = false;
    // A prompt's history list, as far as it was read; a version's owner.
    QList<PromptVersionPtr> versions;
    bool versionsLoaded = false;
    Prompt* owner = nullptr;
};

ChangeJournal::ChangeJournal() = default;
ChangeJournal::~ChangeJournal() = default;

void ChangeJournal::remember(StoredRecord& record) {
    // A second call keeps the first snapshot, so the state restored is the one from before the
    // earliest change.
    if (m_index.contains(&record))
        return;
    Entry entry;
    // Requires the record to be owned by a shared_ptr; the shared owner keeps it alive even if
    // everyone else drops it.
    entry.record = record.shared_from_this();
    entry.fields = record.copyFields();
    entry.context = record.m_context;
    entry.sequence = record.m_sequence;
    entry.dirty = record.m_dirty;
    entry.touched = record.m_touched;
    entry.pendingInsert = record.m_pendingInsert;
    entry.deleted = record.m_deleted;
    // Only prompts and versions carry extra state: a prompt's history list and load flag, a
    // version's owner.
    if (auto* prompt = dynamic_cast<Prompt*>(&record)) {
        entry.versions = prompt->m_versions;
        entry.versionsLoaded = prompt->m_versionsLoaded;
    } else if (auto* version = dynamic_cast<PromptVersion*>(&record)) {
        entry.owner = version->m_owner;
    }
    // The current size, taken before push_back, is exactly the position of the new entry.
    m_index.insert(&record, m_entries.size());
    m_entries.push_back(std::move(entry));
}

void ChangeJournal::versionsLoaded(const Prompt& prompt) {
    const auto found = m_index.constFind(&prompt);
    if (found == m_index.cend())
        return;
    Entry& entry = m_entries[*found];
    // If the history was not loaded at the snapshot, the first load is recorded, so putBack
    // restores that list rather than an unloaded one; later loads change nothing.
    if (!entry.versionsLoaded) {
        entry.versions = prompt.m_versions;
        entry.versionsLoaded = true;
    }
}

QList<std::shared_ptr<StoredRecord>> ChangeJournal::putBack() {
    QList<std::shared_ptr<StoredRecord>> records;
    records.reserve(qsizetype(m_entries.size()));
    for (Entry& entry : m_entries) {
        StoredRecord& record = *entry.record;
        record.putBackFields(*entry.fields);
        record.m_context = entry.context;
        record.m_sequence = entry.sequence;
        record.m_dirty = entry.dirty;
        record.m_touched = entry.touched;
        record.m_pendingInsert = entry.pendingInsert;
        record.m_deleted = entry.deleted;
        if (auto* prompt = dynamic_cast<Prompt*>(&record)) {
            // Moving out of the entry is fine because clear() discards every entry straight after
            // the loop.
            prompt->m_versions = std::move(entry.versions);
            prompt->m_versionsLoaded = entry.versionsLoaded;
        } else if (auto* version = dynamic_cast<PromptVersion*>(&record)) {
            version->m_owner = entry.owner;
        }
        // The returned pointers keep the restored records alive after the journal lets go of them.
        records.append(std::move(entry.record));
    }
    // The journal is empty afterwards, so a second putBack returns an empty list.
    clear();
    return records;
}

void ChangeJournal::clear() {
    m_entries.clear();
    m_index.clear();
}
