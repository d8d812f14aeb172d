#pragma once

#include "logic/backup/BackupFormat.h"
#include "logic/store/PackedText.h"
#include "logic/store/RecordPointers.h"

#include <QList>
#include <QString>
#include <atomic>
#include <optional>

class ModelContext;

// A library as an export writes it, taken from the context on the GUI thread (values and shared texts
// only; a large library a part at a time, see takePrompts) and written later to the place the user
// chose, on any thread: the versions a prompt has not read from the store yet are read there, all
// with one query, one prompt at a time. The file is written as a stream through QSaveFile: a write that fails or is
// interrupted leaves an older file there as it was, and the new file is readable by its owner only,
// since it holds the whole library in clear.
class ExportDocument {
public:
    // Begins taking the library of the context as it is now: the time, the tags in natural name
    // order and the list of prompts; the prompts' values are taken by takePrompts. The file lists the
    // prompts most recently updated first.
    static ExportDocument begin(const ModelContext& context);
    // Takes the values of up to `count` more prompts; true once every prompt is taken.
    bool takePrompts(qsizetype count);
    // The whole library at once.
    static ExportDocument of(const ModelContext& context);

    qsizetype tagCount() const { return m_tags.size(); }
    qsizetype promptCount() const { return m_prompts.size() + m_untaken.size(); }

    // Writes the backup file at `filePath`; the reason when it could not. Stops early, leaving any
    // older file as it was, once `cancelled` is set.
    std::optional<QString> write(const QString& filePath, const std::atomic<bool>& cancelled) const;

private:
    // A prompt as taken: no allocation of its own, as a large library is taken in one go.
    struct Prompt {
        QUuid id;
        QString title;
        PackedText body;
        QDateTime createdAt;
        QDateTime updatedAt;
        qint64 row = 0;         // the prompt's row in the store, for its versions
        qsizetype firstTag = 0; // its tags' ids in m_tagIds
        qsizetype tagCount = 0;
        qsizetype versions = -1; // its versions in m_versionsInMemory, when the context has read them
    };

    ExportedPrompt exported(const Prompt& prompt) const;

    QDateTime m_exportedAt;
    QString m_storeLocation; // StoreDatabase::location; empty for a context kept in memory
    QList<ExportedTag> m_tags;
    QList<Prompt> m_prompts;
    QList<QUuid> m_tagIds;
    QList<QList<ExportedPromptVersion>> m_versionsInMemory;
    QList<PromptPtr> m_untaken; // the prompts whose values are not taken yet, in the context's order
    qsizetype m_taken = 0;
};
