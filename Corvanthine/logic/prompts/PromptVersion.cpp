/*
 * Builds and edits the stored snapshot of a prompt. Each constructor gives the version a fresh id
 * and the current clock time, and flattens the tags into two lists, with entry i of the names and
 * of the colours taken from the same tag. The overload taking a Prompt only reads its id, title,
 * body and tags. Each setter makes its single assignment inside write with Change::Fields.
 */
#include "logic/prompts/PromptVersion.h"

#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"

PromptVersion::PromptVersion(const QUuid& promptId, const QString& title, const QString& body,
                             const QList<TagPtr>& tags) {
    m.id = QUuid::createUuid();
    m.promptId = promptId;
    m.title = title;
    m.body = body;
    for (const TagPtr& tag : tags) {
        m.tagNames.append(tag->name());
        m.tagColors.append(tag->colorHex());
    }
    m.createdAt = Clock::now();
}

PromptVersion::PromptVersion(const Prompt& prompt)
    : PromptVersion(prompt.id(), prompt.title(), prompt.body(), prompt.tags()) {}

void PromptVersion::setId(const QUuid& id) {
    write(Change::Fields, [&] { m.id = id; });
}

void PromptVersion::setPromptId(const QUuid& promptId) {
    write(Change::Fields, [&] { m.promptId = promptId; });
}

void PromptVersion::setTitle(const QString& title) {
    write(Change::Fields, [&] { m.title = title; });
}

void PromptVersion::setBody(const QString& body) {
    write(Change::Fields, [&] { m.body = body; });
}

// Both lists are replaced inside one write.
void PromptVersion::setTagTexts(const QStringList& names, const QStringList& colors) {
    write(Change::Fields, [&] {
        m.tagNames = names;
        m.tagColors = colors;
    });
}

void PromptVersion::setCreatedAt(const QDateTime& date) {
    write(Change::Fields, [&] { m.createdAt = date; });
}
