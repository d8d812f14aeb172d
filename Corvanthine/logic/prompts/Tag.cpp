/*
 * Implements the tag record: construction stamps a new id and both dates, the setters assign one
 * field each through write with Change::Fields, and update changes name, colour and updatedAt
 * inside a single write.
 */
#include "logic/prompts/Tag.h"

#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"

Tag::Tag(const QString& name, const QString& colorHex) {
    m.id = QUuid::createUuid();
    m.name = name;
    m.colorHex = colorHex;
    m.createdAt = Clock::now();
    m.updatedAt = Clock::now();
}

// Turns the context-kept raw pointers back into shared pointers through each prompt's
// sharedFromThis; the order is that of the set, so it need not match any other listing.
QList<PromptPtr> Tag::prompts() const {
    QList<PromptPtr> result;
    result.reserve(m_prompts.size());
    for (Prompt* prompt : m_prompts)
        result.append(prompt->sharedFromThis());
    return result;
}

void Tag::setId(const QUuid& id) {
    write(Change::Fields, [&] { m.id = id; });
}

void Tag::setName(const QString& name) {
    write(Change::Fields, [&] { m.name = name; });
}

void Tag::setColorHex(const QString& colorHex) {
    write(Change::Fields, [&] { m.colorHex = colorHex; });
}

void Tag::setCreatedAt(const QDateTime& date) {
    write(Change::Fields, [&] { m.createdAt = date; });
}

void Tag::setUpdatedAt(const QDateTime& date) {
    write(Change::Fields, [&] { m.updatedAt = date; });
}

void Tag::update(const QString& name, const QString& colorHex) {
    write(Change::Fields, [&] {
        m.name = name;
        m.colorHex = colorHex;
        m.updatedAt = Clock::now();
    });
}
