#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoredRecord.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

struct TagFields {
    QUuid id;
    QString name;
    QString colorHex;
    QDateTime createdAt;
    QDateTime updatedAt;
};

// A named, coloured label. Its prompts are the inverse of Prompt::tags(), kept by the context.
class Tag : public RecordWithFields<TagFields> {
public:
    Tag(const QString& name, const QString& colorHex);

    const QUuid& id() const { return m.id; }
    const QString& name() const { return m.name; }
    const QString& colorHex() const { return m.colorHex; }
    const QDateTime& createdAt() const { return m.createdAt; }
    const QDateTime& updatedAt() const { return m.updatedAt; }
    QList<PromptPtr> prompts() const;

    // Plain assignments: they stamp nothing.
    void setId(const QUuid& id);
    void setName(const QString& name);
    void setColorHex(const QString& colorHex);
    void setCreatedAt(const QDateTime& date);
    void setUpdatedAt(const QDateTime& date);

    // Renames and recolours, stamping updatedAt; the tag's prompts are left alone.
    void update(const QString& name, const QString& colorHex);

    TagPtr sharedFromThis() { return std::static_pointer_cast<Tag>(shared_from_this()); }

    // A record read from the file: the store fills in every field.
    struct FromStore {};
    explicit Tag(FromStore) {}

private:
    friend class ModelContext;
    friend class StoreDatabase;

    QSet<Prompt*> m_prompts; // the inverse of Prompt::tags(), kept by the context
};
