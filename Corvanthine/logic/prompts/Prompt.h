#pragma once

#include "logic/store/PackedText.h"
#include "logic/store/RecordPointers.h"
#include "logic/store/StoredRecord.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

struct PromptFields {
    QUuid id;
    QString title;
    PackedText body; // a library's bodies are most of its memory
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isPinned = false;
    std::optional<QDateTime> pinnedAt;
    QList<TagPtr> tags;
};

// A titled prompt text with its tags, pin state and version history.
// Its tags are a set in a stable order; its versions are read from the file when first needed.
class Prompt : public RecordWithFields<PromptFields> {
public:
    Prompt(const QString& title, const QString& body, const QList<TagPtr>& tags = {});

    const QUuid& id() const { return m.id; }
    const QString& title() const { return m.title; }
    QString body() const;
    // The body as held: cheaper than body() where the bytes do, such as noticing a change.
    const PackedText& bodyBytes() const { return m.body; }
    const QDateTime& createdAt() const { return m.createdAt; }
    const QDateTime& updatedAt() const { return m.updatedAt; }
    bool isPinned() const { return m.isPinned; }
    const std::optional<QDateTime>& pinnedAt() const { return m.pinnedAt; }
    const QList<TagPtr>& tags() const { return m.tags; }
    const QList<PromptVersionPtr>& versions() const;
    // Whether versions() answers without reading the store.
    bool versionsLoaded() const { return m_versionsLoaded; }

    // Plain assignments: they stamp nothing.
    void setId(const QUuid& id);
    void setTitle(const QString& title);
    void setBody(const QString& body);
    // The body as bytes packed already (by a PackedTextWriter, beside others).
    void setBody(PackedText body);
    void setCreatedAt(const QDateTime& date);
    void setUpdatedAt(const QDateTime& date);
    void setPinned(bool pinned, const std::optional<QDateTime>& pinnedAt);
    void setTags(const QList<TagPtr>& tags);
    void appendVersion(const PromptVersionPtr& version);

    // Record operations with their timestamp rules.
    void update(const QString& title, const QString& body);
    void updateTags(const QList<TagPtr>& tags);
    void togglePin();

    PromptPtr sharedFromThis() { return std::static_pointer_cast<Prompt>(shared_from_this()); }

    // A record read from the file: the store fills in every field.
    struct FromStore {};
    explicit Prompt(FromStore) {}

private:
    friend class ChangeJournal;
    friend class ModelContext;
    friend class StoreDatabase;
    void assignTags(const QList<TagPtr>& tags);

    mutable QList<PromptVersionPtr> m_versions;
    mutable bool m_versionsLoaded = true; // false only for prompts read from the file
    qint64 m_nextVersionPosition = 0;     // keeps the versions in list order in the file
};
