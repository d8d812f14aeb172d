#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoreError.h"

#include <QObject>
#include <functional>
#include <optional>

class ChangeJournal;
class StoreDatabase;
class StoredRecord;

// The unit of work over the store's records: an identity map of live records, pending inserts,
// deletes and edits, and save / rollback. Fetches see unsaved inserts and hide unsaved deletes.
// A save is one transaction that writes only the changed records; when it fails nothing is
// written and every change stays pending. Delete rules: deleting a prompt deletes its versions
// and unlinks its tags; deleting a tag unlinks it from its prompts. One operation's changes can be
// undone alone through a ChangeScope.
class ModelContext : public QObject {
    Q_OBJECT

public:
    template <typename T> using Predicate = std::function<bool(const T&)>;
    template <typename T> using LessThan = std::function<bool(const T&, const T&)>;

    // A context kept in memory only (nothing is written anywhere).
    explicit ModelContext(QObject* parent = nullptr);
    // A context over an opened store file, whose records it loads. The database outlives the context.
    ModelContext(StoreDatabase& database, QObject* parent = nullptr);
    ~ModelContext() override;

    // Reads every tag and prompt (not their versions) from the file, without a changed() notice.
    std::optional<StoreError> load();
    // The file behind the context; none for a context kept in memory.
    StoreDatabase* database() const { return m_database; }
    // Takes in tags and prompts that were saved to the file on another connection (StoreBatchWriter),
    // as if read at open: nothing pending, a prompt's versions read when first asked for. A prompt's
    // tags are its links: new tags among `tags` (linked on their side by linkNewTags), or tags of this
    // context (one deleted meanwhile is passed over; one not saved yet is linked for the next save to
    // write). One change notice.
    void takeInSaved(const QList<TagPtr>& tags, QList<PromptPtr> prompts);
    // Links prompts to the new tags among their tags on the tags' side too, before takeInSaved: for
    // records in no context, on any thread, so a large import leaves little to do on the context's.
    static void linkNewTags(const QList<TagPtr>& tags, const QList<PromptPtr>& prompts);

    void insert(const TagPtr& tag);
    void insert(const PromptPtr& prompt);
    void insert(const PromptVersionPtr& version);
    void remove(const TagPtr& tag);
    void remove(const PromptPtr& prompt);
    void remove(const PromptVersionPtr& version);

    std::optional<StoreError> save();
    void rollback();
    // Tells observers about changes made so far, now rather than on the next event-loop turn.
    void processPendingChanges();
    bool hasChanges() const;

    // Live records in load-then-insertion order, filtered and stably sorted when asked.
    QList<PromptPtr> fetchPrompts(const Predicate<Prompt>& predicate = {}, const LessThan<Prompt>& lessThan = {}) const;
    QList<TagPtr> fetchTags(const Predicate<Tag>& predicate = {}, const LessThan<Tag>& lessThan = {}) const;
    // Every version of every live prompt (reads the histories not yet read).
    QList<PromptVersionPtr> fetchVersions(const Predicate<PromptVersion>& predicate = {}) const;
    // The first live record with this id, or null. Ids are not unique in the store.
    PromptPtr prompt(const QUuid& id) const;
    TagPtr tag(const QUuid& id) const;

Q_SIGNALS:
    // Records were inserted, deleted, edited, saved or rolled back. Emitted once per event-loop
    // turn, or at once from processPendingChanges().
    void changed();

private:
    friend class ChangeScope;
    friend class StoredRecord;
    friend class Prompt;

    void beginScope(ChangeJournal& journal);
    void endScope(ChangeJournal& journal);
    void revertScope(ChangeJournal& journal);
    // Lets every open scope remember the record before the context changes it.
    void remember(StoredRecord& record);
    void forgetScopedChanges();

    void recordWillChange(StoredRecord& record, int change);
    void recordDidChange();
    void tagsDidChange(Prompt& prompt, const QList<TagPtr>& previous);
    void versionAppended(Prompt& prompt, const PromptVersionPtr& version);
    void loadVersions(Prompt& prompt);

    template <typename Action> void forEachPendingInsert(Action&& action);
    void attach(StoredRecord& record);
    void touch(StoredRecord& record);
    // Takes a record in as an insert for the next save; false when there is nothing to take (no record,
    // or one already here).
    template <typename Pointer> bool takeAsInsert(const Pointer& record, QList<Pointer>& inserted);
    // Removes a record: an insert not yet saved is forgotten, a saved record is deleted at the next save.
    template <typename Pointer>
    void forgetOrDelete(const Pointer& record, QList<Pointer>& inserted, QList<Pointer>& deleted,
                        QList<Pointer>* attached = nullptr);
    void scheduleChanged();
    void relinkTags();
    std::optional<StoreError> writeChanges();
    void finishSave();

    StoreDatabase* m_database = nullptr;
    QList<TagPtr> m_tags;       // attached tags, deleted ones included until the next save
    QList<PromptPtr> m_prompts; // attached prompts, likewise
    QList<TagPtr> m_insertedTags;
    QList<PromptPtr> m_insertedPrompts;
    QList<PromptVersionPtr> m_insertedVersions;
    QList<TagPtr> m_deletedTags;
    QList<PromptPtr> m_deletedPrompts;
    QList<PromptVersionPtr> m_deletedVersions;
    QList<std::shared_ptr<StoredRecord>> m_touched;
    QList<ChangeJournal*> m_scopes; // open change scopes, oldest first
    quint64 m_nextSequence = 1;
    bool m_changeScheduled = false;
};
