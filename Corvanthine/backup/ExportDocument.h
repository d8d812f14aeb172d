#pragma once

#include "BackupFormat.h"
#include "core/PackedText.h"

#include <QList>
#include <QString>
#include <atomic>
#include <optional>

class ModelContext;

// A library as an export writes it, taken from the context in one go on the GUI thread (values and
// shared texts only, so taking it costs little) and written later to the place the user chose, on any
// thread: the versions a prompt has not read from the store yet are read there, all with one query,
// one prompt at a time. The file is written as a stream through QSaveFile: a write that fails or is
// interrupted leaves an older file there as it was, and the new file is readable by its owner only,
// since it holds the whole library in clear.
class ExportDocument {
public:
    struct Prompt {
        ExportedPrompt fields; // all but the body and, unless they are in memory, the versions
        PackedText body;
        qint64 row = 0;                // the prompt's row in the store, for its versions
        bool versionsInMemory = false; // the context has read (or made) them
    };

    // The library of the context as it is now: tags in natural name order, prompts in the order the
    // file lists them (most recently updated first), stamped with the current time.
    static ExportDocument of(const ModelContext& context);

    qsizetype tagCount() const { return m_tags.size(); }
    qsizetype promptCount() const { return m_prompts.size(); }

    // Writes the backup file at `filePath`; the reason when it could not. Stops early, leaving any
    // older file as it was, once `cancelled` is set.
    std::optional<QString> write(const QString& filePath, const std::atomic<bool>& cancelled) const;

private:
    QDateTime m_exportedAt;
    QString m_storeFile; // empty for a context kept in memory
    QList<ExportedTag> m_tags;
    QList<Prompt> m_prompts;
};
