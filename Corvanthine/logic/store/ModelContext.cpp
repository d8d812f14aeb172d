/*
 * Holds the loaded tags and prompts with their versions in memory, and tracks pending work in
 * lists: touched records that keep a saved state, plus pending inserts and deletes of each kind.
 * Every mutator first remembers a record in each open scope journal, so revertScope can restore
 * just that scope's records while rollback undoes everything pending. save writes all pending work
 * in one transaction and on failure leaves the lists and marks as they were. Tag back links to
 * prompts are kept by hand and rebuilt by relinkTags after reverts. Many changes in one event-loop
 * pass are announced as a single queued changed() signal.
 */
#include "logic/store/ModelContext.h"

#include "logic/log/Logger.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ChangeJournal.h"
#include "logic/store/StoreDatabase.h"

#include <QSet>
#include <algorithm>

namespace {

// A pending delete stays in the lists until save, so every lookup must skip records marked deleted
// or attached elsewhere.
template <typename T> bool isLive(const T& record, const ModelContext* context) {
    return record.modelContext() == context && !record.isDeleted();
}

// Filters, then sorts stably, so records that compare equal keep their order in the list.
template <typename T>
QList<std::shared_ptr<T>> liveRecords(const QList<std::shared_ptr<T>>& records, const ModelContext* context,
                                      const ModelContext::Predicate<T>& predicate,
                                      const ModelContext::LessThan<T>& lessThan) {
    QList<std::shared_ptr<T>> result;
    result.reserve(records.size());
    for (const auto& record : records) {
        if (isLive(*record, context) && (!predicate || predicate(*record)))
            result.append(record);
    }
    if (lessThan)
        std::stable_sort(result.begin(), result.end(),
                         [&](const auto& left, const auto& right) { return lessThan(*left, *right); });
    return result;
}

} // namespace

ModelContext::ModelContext(QObject* parent)
    : QObject(parent) {}

ModelContext::ModelContext(StoreDatabase& database, QObject* parent)
    : QObject(parent)
    , m_database(&database) {}

ModelContext::~ModelContext() {
    // Records may outlive the context in someone's hands; they must not call back into it.
    for (const PromptPtr& prompt : std::as_const(m_prompts)) {
        for (const PromptVersionPtr& version : std::as_const(prompt->m_versions))
            version->m_context = nullptr;
        prompt->m_context = nullptr;
    }
    for (const TagPtr& tag : std::as_const(m_tags)) {
        tag->m_context = nullptr;
        tag->m_prompts.clear();
    }
    // Pending-insert and pending-delete versions may not be reachable through any prompt's version
    // list, so they are detached separately.
    for (const PromptVersionPtr& version : std::as_const(m_insertedVersions))
        version->m_context = nullptr;
    for (const PromptVersionPtr& version : std::as_const(m_deletedVersions))
        version->m_context = nullptr;
}

std::optional<StoreError> ModelContext::load() {
    // Without a database the context stays empty and loading succeeds.
    if (!m_database)
        return std::nullopt;
    QList<TagPtr> tags;
    QList<PromptPtr> prompts;
    if (auto error = m_database->loadLibrary(tags, prompts))
        return error;
    // Tags are attached first, and attach hands out rising sequence numbers, so the file's order
    // becomes the lists' order.
    for (const TagPtr& tag : tags) {
        attach(*tag);
        m_tags.append(tag);
    }
    for (const PromptPtr& prompt : prompts) {
        attach(*prompt);
        for (const TagPtr& tag : std::as_const(prompt->m.tags))
            tag->m_prompts.insert(prompt.get());
    }
    // With no prompts yet the loaded list is moved in whole; otherwise it goes after the prompts
    // already present.
    if (m_prompts.isEmpty())
        m_prompts = std::move(prompts);
    else
        m_prompts.append(std::move(prompts));
    // No change is announced: the library is loaded when the store opens, before anything
    // observes the context, and everything made afterwards reads it as it is. A notice would make
    // every list redo its work just when the window first shows.
    return std::nullopt;
}

// Adds back links only for the given tags, from the given prompts that carry them; the link sets
// of other tags are left as they are.
void ModelContext::linkNewTags(const QList<TagPtr>& tags, const QList<PromptPtr>& prompts) {
    QSet<const Tag*> newTags;
    for (const TagPtr& tag : tags)
        newTags.insert(tag.get());
    for (const PromptPtr& prompt : prompts) {
        for (const TagPtr& tag : std::as_const(prompt->m.tags)) {
            if (newTags.contains(tag.get()))
                tag->m_prompts.insert(prompt.get());
        }
    }
}

// Attaches tags and prompts already written to the file and appends them to the lists. Their
// versions are marked unread so they load from the file when first needed, and, unlike load, a
// change is announced.
void ModelContext::takeInSaved(const QList<TagPtr>& tags, QList<PromptPtr> prompts) {
    QSet<const Tag*> newTags;
    newTags.reserve(tags.size());
    for (const TagPtr& tag : tags) {
        attach(*tag);
        m_tags.append(tag);
        newTags.insert(tag.get());
    }
    for (const PromptPtr& prompt : std::as_const(prompts)) {
        attach(*prompt);
        prompt->m_versionsLoaded = false;
        bool allSaved = true;
        for (const TagPtr& tag : std::as_const(prompt->m.tags))
            allSaved = allSaved && isLive(*tag, this) && tag->m_rowId != 0;
        // Tags not live here are dropped for good. If some live tags have no row yet, the prompt
        // is touched while its list holds only saved tags, then given all live tags back with Tags
        // marked dirty so save writes the missing links. Example: A (row 5) and B (row 0) are
        // touched as [A] and end as [A, B].
        if (!allSaved) {
            QList<TagPtr> live = prompt->m.tags;
            live.removeIf([this](const TagPtr& tag) { return !isLive(*tag, this); });
            // The file has the links to saved tags; the others are this context's to write.
            prompt->m.tags = live;
            prompt->m.tags.removeIf([](const TagPtr& tag) { return tag->m_rowId == 0; });
            if (prompt->m.tags.size() != live.size()) {
                touch(*prompt);
                prompt->m.tags = live;
                prompt->m_dirty |= static_cast<int>(StoredRecord::Change::Tags);
            }
        }
        for (const TagPtr& tag : std::as_const(prompt->m.tags)) {
            if (!newTags.contains(tag.get()))
                tag->m_prompts.insert(prompt.get());
        }
    }
    m_prompts.append(std::move(prompts));
    scheduleChanged();
}

template <typename Action> void ModelContext::forEachPendingInsert(Action&& action) {
    for (const TagPtr& tag : std::as_const(m_insertedTags))
        action(*tag);
    for (const PromptPtr& prompt : std::as_const(m_insertedPrompts))
        action(*prompt);
    for (const PromptVersionPtr& version : std::as_const(m_insertedVersions))
        action(*version);
}

// Sequence numbers grow with each attach; a record attached again, as in takeAsInsert, gets a new
// and later number.
void ModelContext::attach(StoredRecord& record) {
    record.m_context = this;
    record.m_sequence = m_nextSequence++;
}

// The saved state is kept only at the first touch after a save or rollback, so later edits do not
// overwrite it.
void ModelContext::touch(StoredRecord& record) {
    if (record.m_touched)
        return;
    record.keepSavedState();
    record.m_touched = true;
    m_touched.append(record.shared_from_this());
}

// Null or a record already here returns false, so inserting twice does nothing; a record of
// another context is caught only by the assertion.
template <typename Pointer> bool ModelContext::takeAsInsert(const Pointer& record, QList<Pointer>& inserted) {
    if (!record || record->m_context == this)
        return false;
    Q_ASSERT_X(!record->m_context, "ModelContext::insert", "the record belongs to another context");
    // Remembered before attach, so a scope revert finds the record detached and outside every list
    // again.
    remember(*record);
    attach(*record);
    record->m_pendingInsert = true;
    inserted.append(record);
    return true;
}

template <typename Pointer>
void ModelContext::forgetOrDelete(const Pointer& record, QList<Pointer>& inserted, QList<Pointer>& deleted,
                                  QList<Pointer>* attached) {
    // A pending insert is dropped from the lists and detached. A saved record is touched, marked
    // deleted and queued, staying in its main list until save.
    if (record->m_pendingInsert) {
        // Never saved: the file has nothing to delete.
        inserted.removeAll(record);
        if (attached)
            attached->removeAll(record);
        record->m_pendingInsert = false;
        record->m_context = nullptr;
    } else {
        touch(*record);
        record->m_deleted = true;
        deleted.append(record);
    }
}

void ModelContext::insert(const TagPtr& tag) {
    if (!takeAsInsert(tag, m_insertedTags))
        return;
    m_tags.append(tag);
    scheduleChanged();
}

void ModelContext::insert(const PromptPtr& prompt) {
    if (!takeAsInsert(prompt, m_insertedPrompts))
        return;
    // A new prompt has no history in the file, so its versions count as read.
    prompt->m_versionsLoaded = true;
    m_prompts.append(prompt);
    for (const TagPtr& tag : std::as_const(prompt->m.tags)) {
        insert(tag);
        // A tag already deleted here gets no back link.
        if (!tag->m_deleted)
            tag->m_prompts.insert(prompt.get());
    }
    for (const PromptVersionPtr& version : std::as_const(prompt->m_versions)) {
        // Remembered before the owner is set, so a scope revert restores the previous owner.
        remember(*version);
        version->m_owner = prompt.get();
        insert(version);
    }
    scheduleChanged();
}

void ModelContext::insert(const PromptVersionPtr& version) {
    if (!takeAsInsert(version, m_insertedVersions))
        return;
    scheduleChanged();
}

// Every prompt carrying the tag is remembered and touched before its tag list changes, so a revert
// or rollback gives the tag back to each prompt.
void ModelContext::remove(const TagPtr& tag) {
    if (!tag || !isLive(*tag, this))
        return;
    remember(*tag);
    for (Prompt* prompt : std::as_const(tag->m_prompts)) {
        remember(*prompt);
        touch(*prompt);
        prompt->m_dirty |= static_cast<int>(StoredRecord::Change::Tags);
        prompt->m.tags.removeAll(tag);
    }
    tag->m_prompts.clear();
    forgetOrDelete(tag, m_insertedTags, m_deletedTags, &m_tags);
    scheduleChanged();
}

void ModelContext::remove(const PromptPtr& prompt) {
    if (!prompt || !isLive(*prompt, this))
        return;
    remember(*prompt);
    for (const TagPtr& tag : std::as_const(prompt->m.tags))
        tag->m_prompts.remove(prompt.get());
    // Versions not yet read need nothing here: the file drops them with their prompt.
    for (const PromptVersionPtr& version : std::as_const(prompt->m_versions)) {
        remember(*version);
        // Versions already deleted or attached elsewhere are skipped, so none is queued twice.
        if (version->m_pendingInsert || isLive(*version, this))
            forgetOrDelete(version, m_insertedVersions, m_deletedVersions);
    }
    forgetOrDelete(prompt, m_insertedPrompts, m_deletedPrompts, &m_prompts);
    scheduleChanged();
}

void ModelContext::remove(const PromptVersionPtr& version) {
    if (!version || !isLive(*version, this))
        return;
    Prompt* owner = version->m_owner;
    remember(*version);
    // The owner is remembered too, because its version list changes below; a deleted owner's list
    // is left alone.
    if (owner)
        remember(*owner);
    forgetOrDelete(version, m_insertedVersions, m_deletedVersions);
    if (owner && !owner->m_deleted)
        owner->m_versions.removeAll(version);
    scheduleChanged();
}

// Called before a field edit. The dirty bits set here decide what writeChanges writes for this
// record.
void ModelContext::recordWillChange(StoredRecord& record, int change) {
    remember(record);
    touch(record);
    record.m_dirty |= change;
}

void ModelContext::recordDidChange() {
    scheduleChanged();
}

// Drops back links for tags the prompt no longer carries. A deleted prompt gets no new links, and
// tags from outside this context are inserted as they are met.
void ModelContext::tagsDidChange(Prompt& prompt, const QList<TagPtr>& previous) {
    for (const TagPtr& tag : previous) {
        if (!prompt.m.tags.contains(tag))
            tag->m_prompts.remove(&prompt);
    }
    if (prompt.m_deleted)
        return;
    for (const TagPtr& tag : std::as_const(prompt.m.tags)) {
        if (tag->m_context != this)
            insert(tag);
        if (!tag->m_deleted)
            tag->m_prompts.insert(&prompt);
    }
}

// The owner is set after remembering, so a revert restores the old owner; a version already in
// this context is not inserted again.
void ModelContext::versionAppended(Prompt& prompt, const PromptVersionPtr& version) {
    remember(*version);
    version->m_owner = &prompt;
    if (version->m_context != this)
        insert(version);
}

// Reads a prompt's history on first use. Without a database or a row id the file holds nothing, so
// the prompt counts as read. On a read error the flag stays false and the next call tries again.
void ModelContext::loadVersions(Prompt& prompt) {
    if (prompt.m_versionsLoaded || prompt.m_deleted)
        return;
    if (!m_database || prompt.m_rowId == 0) {
        prompt.m_versionsLoaded = true;
        return;
    }
    QList<PromptVersionPtr> versions;
    if (auto error = m_database->loadVersions(prompt, versions)) {
        Logger::data().error(QStringLiteral("Could not read the history of \"%1\": %2"),
                             {LogArgument::publicText(prompt.m.title), LogArgument::publicText(error->description)});
        return;
    }
    for (const PromptVersionPtr& version : std::as_const(versions))
        attach(*version);
    prompt.m_versions = std::move(versions);
    prompt.m_versionsLoaded = true;
    for (ChangeJournal* journal : std::as_const(m_scopes))
        journal->versionsLoaded(prompt);
}

bool ModelContext::hasChanges() const {
    return !m_touched.isEmpty() || !m_insertedTags.isEmpty() || !m_insertedPrompts.isEmpty() ||
           !m_insertedVersions.isEmpty() || !m_deletedTags.isEmpty() || !m_deletedPrompts.isEmpty() ||
           !m_deletedVersions.isEmpty();
}

// With nothing pending no transaction is started, and without a database the changes are simply
// accepted. A failed write or commit rolls back and returns before finishSave, so every pending
// list and mark stays as it was.
std::optional<StoreError> ModelContext::save() {
    if (!hasChanges())
        return std::nullopt;
    if (m_database) {
        if (auto error = m_database->beginTransaction())
            return error;
        auto error = writeChanges();
        if (!error)
            error = m_database->commitTransaction();
        if (error) {
            m_database->rollbackTransaction();
            // Rows handed out inside the failed transaction do not exist.
            forEachPendingInsert([](StoredRecord& record) { record.m_rowId = 0; });
            return error;
        }
    }
    finishSave();
    // Once saved, no open scope has anything left to revert.
    forgetScopedChanges();
    scheduleChanged();
    return std::nullopt;
}

// Writes in a fixed order: inserted tags, then inserted prompts with their tag links, which need
// the tags' rows, then updates of touched records, inserted versions, and deletes of versions,
// prompts and tags in that order.
std::optional<StoreError> ModelContext::writeChanges() {
    StoreDatabase& db = *m_database;
    const auto isDirty = [](const StoredRecord& record, StoredRecord::Change change) {
        return (record.m_dirty & static_cast<int>(change)) != 0;
    };

    for (const TagPtr& tag : std::as_const(m_insertedTags)) {
        if (auto error = db.insertTag(*tag))
            return error;
    }
    for (const PromptPtr& prompt : std::as_const(m_insertedPrompts)) {
        if (auto error = db.insertPrompt(*prompt))
            return error;
        if (!prompt->m.tags.isEmpty()) {
            if (auto error = db.replacePromptTags(*prompt))
                return error;
        }
    }
    for (const auto& record : std::as_const(m_touched)) {
        // Inserts and deletes are written from their own lists, and a record with no row has
        // nothing to update.
        if (record->m_pendingInsert || record->m_deleted || record->m_rowId == 0)
            continue;
        if (auto* tag = dynamic_cast<Tag*>(record.get())) {
            if (isDirty(*tag, StoredRecord::Change::Fields)) {
                if (auto error = db.updateTag(*tag))
                    return error;
            }
        } else if (auto* prompt = dynamic_cast<Prompt*>(record.get())) {
            if (isDirty(*prompt, StoredRecord::Change::Fields)) {
                if (auto error = db.updatePrompt(*prompt))
                    return error;
            }
            if (isDirty(*prompt, StoredRecord::Change::Tags)) {
                if (auto error = db.replacePromptTags(*prompt))
                    return error;
            }
        } else if (auto* version = dynamic_cast<PromptVersion*>(record.get())) {
            if (isDirty(*version, StoredRecord::Change::Fields)) {
                if (auto error = db.updateVersion(*version))
                    return error;
            }
        }
    }
    for (const PromptVersionPtr& version : std::as_const(m_insertedVersions)) {
        // Versions of a prompt deleted in the same save are not written.
        if (version->m_owner && version->m_owner->m_deleted)
            continue;
        if (auto error = db.insertVersion(*version))
            return error;
    }
    for (const PromptVersionPtr& version : std::as_const(m_deletedVersions)) {
        // A version without a row id was never in the file.
        if (version->m_rowId != 0) {
            if (auto error = db.deleteVersion(*version))
                return error;
        }
    }
    for (const PromptPtr& prompt : std::as_const(m_deletedPrompts)) {
        if (auto error = db.deletePrompt(*prompt))
            return error;
    }
    for (const TagPtr& tag : std::as_const(m_deletedTags)) {
        if (auto error = db.deleteTag(*tag))
            return error;
    }
    return std::nullopt;
}

// Clears all pending marks. Deleted records lose their row id and context and leave the main
// lists.
void ModelContext::finishSave() {
    for (const auto& record : std::as_const(m_touched)) {
        record->forgetSavedState();
        record->m_touched = false;
        record->m_dirty = 0;
    }
    forEachPendingInsert([](StoredRecord& record) { record.m_pendingInsert = false; });
    for (const PromptVersionPtr& version : std::as_const(m_insertedVersions)) {
        // Versions inserted under a deleted owner were never written, so they are detached as
        // well.
        if (version->m_owner && version->m_owner->m_deleted)
            version->m_context = nullptr;
    }
    const auto forget = [](StoredRecord& record) {
        record.m_rowId = 0;
        record.m_context = nullptr;
    };
    for (const TagPtr& tag : std::as_const(m_deletedTags))
        forget(*tag);
    for (const PromptPtr& prompt : std::as_const(m_deletedPrompts))
        forget(*prompt);
    for (const PromptVersionPtr& version : std::as_const(m_deletedVersions))
        forget(*version);
    if (!m_deletedTags.isEmpty())
        m_tags.removeIf([](const TagPtr& tag) { return tag->isDeleted(); });
    if (!m_deletedPrompts.isEmpty())
        m_prompts.removeIf([](const PromptPtr& prompt) { return prompt->isDeleted(); });

    m_touched.clear();
    m_insertedTags.clear();
    m_insertedPrompts.clear();
    m_insertedVersions.clear();
    m_deletedTags.clear();
    m_deletedPrompts.clear();
    m_deletedVersions.clear();
}

// Undoes all pending changes in place: touched records get their saved state back, deletes are
// unmarked, and pending inserts are detached and dropped from the lists.
void ModelContext::rollback() {
    if (!hasChanges())
        return;
    for (const auto& record : std::as_const(m_touched)) {
        record->restoreSavedState();
        record->m_touched = false;
        record->m_dirty = 0;
    }
    for (const TagPtr& tag : std::as_const(m_deletedTags))
        tag->m_deleted = false;
    for (const PromptPtr& prompt : std::as_const(m_deletedPrompts))
        prompt->m_deleted = false;
    for (const PromptVersionPtr& version : std::as_const(m_deletedVersions)) {
        version->m_deleted = false;
        Prompt* owner = version->m_owner;
        // A deleted version returns to its owner's list and is sorted back to its sequence place.
        if (owner && !owner->m_versions.contains(version)) {
            owner->m_versions.append(version);
            std::stable_sort(owner->m_versions.begin(), owner->m_versions.end(),
                             [](const auto& a, const auto& b) { return a->m_sequence < b->m_sequence; });
        }
    }
    for (const PromptVersionPtr& version : std::as_const(m_insertedVersions)) {
        if (version->m_owner)
            version->m_owner->m_versions.removeAll(version);
    }
    // Back links of dropped tags are cleared here; relinkTags rebuilds the rest from the restored
    // tag lists.
    for (const TagPtr& tag : std::as_const(m_insertedTags))
        tag->m_prompts.clear();
    forEachPendingInsert([](StoredRecord& record) {
        record.m_pendingInsert = false;
        record.m_context = nullptr;
    });
    if (!m_insertedTags.isEmpty())
        m_tags.removeIf([this](const TagPtr& tag) { return tag->m_context != this; });
    if (!m_insertedPrompts.isEmpty())
        m_prompts.removeIf([this](const PromptPtr& prompt) { return prompt->m_context != this; });

    m_touched.clear();
    m_insertedTags.clear();
    m_insertedPrompts.clear();
    m_insertedVersions.clear();
    m_deletedTags.clear();
    m_deletedPrompts.clear();
    m_deletedVersions.clear();
    forgetScopedChanges();
    relinkTags();
    scheduleChanged();
}

// Scopes stack: every open journal sees every remember, so each nested scope keeps its own copy of
// what it touched.
void ModelContext::beginScope(ChangeJournal& journal) {
    m_scopes.append(&journal);
}

void ModelContext::endScope(ChangeJournal& journal) {
    m_scopes.removeOne(&journal);
}

void ModelContext::remember(StoredRecord& record) {
    for (ChangeJournal* journal : std::as_const(m_scopes))
        journal->remember(record);
}

void ModelContext::forgetScopedChanges() {
    for (ChangeJournal* journal : std::as_const(m_scopes))
        journal->clear();
}

// Reverts only the journal's records. Each one is removed from every list and added back to the
// lists its restored marks call for, and records that no longer belong to this context stay out.
void ModelContext::revertScope(ChangeJournal& journal) {
    if (journal.isEmpty())
        return;
    const QList<std::shared_ptr<StoredRecord>> records = journal.putBack();
    QSet<const StoredRecord*> putBack;
    putBack.reserve(records.size());
    for (const auto& record : records)
        putBack.insert(record.get());

    // Each record put back takes its place in the context's lists again, as its marks now say.
    const auto dropPutBack = [&putBack](auto& list) {
        list.removeIf([&putBack](const auto& record) { return putBack.contains(record.get()); });
        // The size after removal is the prefix still in sequence order, used by sortBySequence
        // below.
        return list.size();
    };
    dropPutBack(m_touched);
    const qsizetype tags = dropPutBack(m_tags);
    const qsizetype prompts = dropPutBack(m_prompts);
    const qsizetype insertedTags = dropPutBack(m_insertedTags);
    const qsizetype insertedPrompts = dropPutBack(m_insertedPrompts);
    const qsizetype insertedVersions = dropPutBack(m_insertedVersions);
    dropPutBack(m_deletedTags);
    dropPutBack(m_deletedPrompts);
    dropPutBack(m_deletedVersions);
    for (const auto& record : records) {
        if (record->m_touched)
            m_touched.append(record);
        // Records the revert detached, such as inserts made inside the scope, rejoin no list, and
        // a detached tag loses its links.
        if (record->m_context != this) {
            if (auto* tag = dynamic_cast<Tag*>(record.get()))
                tag->m_prompts.clear();
            continue;
        }
        if (auto tag = std::dynamic_pointer_cast<Tag>(record)) {
            m_tags.append(tag);
            if (tag->m_pendingInsert)
                m_insertedTags.append(tag);
            if (tag->m_deleted)
                m_deletedTags.append(tag);
        } else if (auto prompt = std::dynamic_pointer_cast<Prompt>(record)) {
            m_prompts.append(prompt);
            if (prompt->m_pendingInsert)
                m_insertedPrompts.append(prompt);
            if (prompt->m_deleted)
                m_deletedPrompts.append(prompt);
        } else if (auto version = std::dynamic_pointer_cast<PromptVersion>(record)) {
            if (version->m_pendingInsert)
                m_insertedVersions.append(version);
            if (version->m_deleted)
                m_deletedVersions.append(version);
        }
    }
    // The lists keep their records in sequence order; those put back are merged in at their places.
    const auto sortBySequence = [](auto& list, qsizetype sortedPrefix) {
        const auto bySequence = [](const auto& a, const auto& b) { return a->m_sequence < b->m_sequence; };
        // Example: with [1, 4] left and [3, 2] put back, the tail sorts to [2, 3] and the merge
        // gives [1, 2, 3, 4].
        std::sort(list.begin() + sortedPrefix, list.end(), bySequence);
        std::inplace_merge(list.begin(), list.begin() + sortedPrefix, list.end(), bySequence);
    };
    sortBySequence(m_tags, tags);
    sortBySequence(m_prompts, prompts);
    sortBySequence(m_insertedTags, insertedTags);
    sortBySequence(m_insertedPrompts, insertedPrompts);
    sortBySequence(m_insertedVersions, insertedVersions);
    relinkTags();
    scheduleChanged();
}

// Rebuilds every back link from scratch, from the prompts' tag lists, linking only tags live here.
void ModelContext::relinkTags() {
    for (const TagPtr& tag : std::as_const(m_tags))
        tag->m_prompts.clear();
    for (const PromptPtr& prompt : std::as_const(m_prompts)) {
        for (const TagPtr& tag : std::as_const(prompt->m.tags)) {
            if (isLive(*tag, this))
                tag->m_prompts.insert(prompt.get());
        }
    }
}

void ModelContext::processPendingChanges() {
    if (!m_changeScheduled)
        return;
    m_changeScheduled = false;
    Q_EMIT changed();
}

// The first change in a pass queues processPendingChanges; later ones find the flag set, so the
// whole pass gives one changed() signal.
void ModelContext::scheduleChanged() {
    if (m_changeScheduled)
        return;
    m_changeScheduled = true;
    QMetaObject::invokeMethod(this, &ModelContext::processPendingChanges, Qt::QueuedConnection);
}

QList<PromptPtr> ModelContext::fetchPrompts(const Predicate<Prompt>& predicate,
                                            const LessThan<Prompt>& lessThan) const {
    return liveRecords(m_prompts, this, predicate, lessThan);
}

QList<TagPtr> ModelContext::fetchTags(const Predicate<Tag>& predicate, const LessThan<Tag>& lessThan) const {
    return liveRecords(m_tags, this, predicate, lessThan);
}

// Versions come only from live prompts, in prompt order, and deleted or detached versions are
// skipped.
QList<PromptVersionPtr> ModelContext::fetchVersions(const Predicate<PromptVersion>& predicate) const {
    QList<PromptVersionPtr> result;
    for (const PromptPtr& prompt : std::as_const(m_prompts)) {
        if (!isLive(*prompt, this))
            continue;
        for (const PromptVersionPtr& version : prompt->versions()) {
            if (isLive(*version, this) && (!predicate || predicate(*version)))
                result.append(version);
        }
    }
    return result;
}

// Linear search; a deleted or detached prompt is not returned even while it is still listed.
PromptPtr ModelContext::prompt(const QUuid& id) const {
    for (const PromptPtr& prompt : m_prompts) {
        if (isLive(*prompt, this) && prompt->id() == id)
            return prompt;
    }
    return nullptr;
}

TagPtr ModelContext::tag(const QUuid& id) const {
    for (const TagPtr& tag : m_tags) {
        if (isLive(*tag, this) && tag->id() == id)
            return tag;
    }
    return nullptr;
}
