#pragma once

#include "logic/backup/BackupReader.h"
#include "logic/store/PackedText.h"
#include "logic/store/RecordPointers.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <atomic>
#include <optional>

class ModelContext;
class QIODevice;
class StoreBatchWriter;

// The library an import matches a backup file against: its tags by name and its prompts' titles,
// as they were when the import began. Taken on the GUI thread; read on the import's own.
struct ImportLibrary {
    struct LocalTag {
        QString name;
        TagPtr tag;
        qint64 row = 0; // 0: not saved yet
    };
    QList<LocalTag> tags; // in the context's order
    QStringList titles;

    static ImportLibrary of(const ModelContext& context);
};

// Merges a backup file into the library while reading it, writing what it adds through a
// StoreBatchWriter (which the caller commits, or lets go to undo everything). Tags are matched by
// name: an existing tag is reused as it is, otherwise one is created with the file's name and colour
// and new dates. Prompts are matched by title: one whose title exists is skipped, otherwise it is
// created unpinned with the file's dates, the tags its identifiers map to (once all of the file's
// tags are known, wherever they stand in the file) and its versions (re-pointed to it, keeping their
// own dates and tag texts). Names and titles are equal when canonically equivalent; case and spaces
// count. Records created earlier in the same import take part in the matching. Existing records are
// never changed. Runs on any one thread.
class BackupImport {
public:
    BackupImport(ImportLibrary library, StoreBatchWriter& writer);

    // Reads the file (on a thread of its own) and writes what it adds, as it is read; why it could
    // not, when it could not.
    std::optional<QString> read(QIODevice& file, const QString& fileName);
    // From any thread: the reading stops at the next record.
    void cancel() { m_cancelled = true; }

    const BackupFileSummary& summary() const { return m_summary; }
    // The records created, with their rows, not in any context (see ModelContext::takeInSaved).
    const QList<TagPtr>& createdTags() const { return m_createdTags; }
    const QList<PromptPtr>& createdPrompts() const { return m_createdPrompts; }
    QList<TagPtr> takeCreatedTags() { return std::move(m_createdTags); }
    QList<PromptPtr> takeCreatedPrompts() { return std::move(m_createdPrompts); }
    qint64 createdVersions() const { return m_createdVersions; }

private:
    struct MappedTag {
        TagPtr tag;
        qint64 row = 0;
    };
    struct PendingLinks {
        PromptPtr prompt;
        QList<QUuid> tagIds;
    };

    // Each returns why the import is to stop, or nothing to go on.
    std::optional<QString> takeTag(const ExportedTag& tag);
    // The record's texts are shared, not taken: it is freed where it was read.
    std::optional<QString> takePrompt(ExportedPrompt& prompt);
    std::optional<QString> linkTags();

    StoreBatchWriter& m_writer;
    QHash<QString, MappedTag> m_tagsByName;
    QSet<QString> m_titles;
    QHash<QUuid, MappedTag> m_tagMap; // the file's tag ids to the tags that stand for them
    QList<PendingLinks> m_links;
    PackedTextWriter m_bodies;
    BackupFileSummary m_summary;
    QList<TagPtr> m_createdTags;
    QList<PromptPtr> m_createdPrompts;
    qint64 m_createdVersions = 0;
    std::atomic<bool> m_cancelled{false};
};
