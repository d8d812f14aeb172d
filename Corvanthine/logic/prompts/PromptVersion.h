#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoredRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

struct PromptVersionFields {
    QUuid id;
    QUuid promptId;
    QString title;
    QString body;
    QStringList tagNames;
    QStringList tagColors;
    QDateTime createdAt;
};

// A frozen copy of an earlier state of a prompt. Tags are copied as text, so later changes to the
// tags leave the version as it was. It refers to its prompt only through promptId.
class PromptVersion : public RecordWithFields<PromptVersionFields> {
public:
    PromptVersion(const QUuid& promptId, const QString& title, const QString& body, const QList<TagPtr>& tags);
    explicit PromptVersion(const Prompt& prompt); // snapshot of the prompt as it is now

    const QUuid& id() const { return m.id; }
    const QUuid& promptId() const { return m.promptId; }
    const QString& title() const { return m.title; }
    const QString& body() const { return m.body; }
    const QStringList& tagNames() const { return m.tagNames; }
    const QStringList& tagColors() const { return m.tagColors; }
    const QDateTime& createdAt() const { return m.createdAt; }

    void setId(const QUuid& id);
    void setPromptId(const QUuid& promptId);
    void setTitle(const QString& title);
    void setBody(const QString& body);
    void setTagTexts(const QStringList& names, const QStringList& colors);
    void setCreatedAt(const QDateTime& date);

    // A record read from the file: the store fills in every field.
    struct FromStore {};
    explicit PromptVersion(FromStore) {}

private:
    friend class ChangeJournal;
    friend class ModelContext;
    friend class StoreDatabase;
    friend class Prompt;

    Prompt* m_owner = nullptr; // the prompt whose versions list holds this version
};
