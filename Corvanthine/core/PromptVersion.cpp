/*
 * Holds one saved version of a prompt: its title, body and tag names and colours copied as plain
 * text, with a new id and the creation time. Every setter runs through write, so willChange and
 * didChange bracket each assignment. A copy of the data can be kept before edits and later
 * restored or dropped.
 */
#include "PromptVersion.h"

#include "Clock.h"
#include "Prompt.h"
#include "Tag.h"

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

template <typename Write> void PromptVersion::write(Write&& assign) {
    willChange(Change::Fields);
    assign();
    didChange();
}

void PromptVersion::setId(const QUuid& id) {
    write([&] { m.id = id; });
}

void PromptVersion::setPromptId(const QUuid& promptId) {
    write([&] { m.promptId = promptId; });
}

void PromptVersion::setTitle(const QString& title) {
    write([&] { m.title = title; });
}

void PromptVersion::setBody(const QString& body) {
    write([&] { m.body = body; });
}

void PromptVersion::setTagTexts(const QStringList& names, const QStringList& colors) {
    write([&] {
        m.tagNames = names;
        m.tagColors = colors;
    });
}

void PromptVersion::setCreatedAt(const QDateTime& date) {
    write([&] { m.createdAt = date; });
}

void PromptVersion::keepSavedState() {
    // Only the first call copies, so a restore returns to the state at that first keep.
    if (!m_saved)
        m_saved = std::make_unique<Data>(m);
}

void PromptVersion::restoreSavedState() {
    if (m_saved)
        m = *m_saved;
    // Cleared after a restore, so a second restore leaves the data as it is.
    m_saved.reset();
}

void PromptVersion::forgetSavedState() {
    m_saved.reset();
}
