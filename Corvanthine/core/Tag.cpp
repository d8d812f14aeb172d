/*
 * Holds one tag's fields in the Data record m and routes each setter through write, which brackets
 * the assignment with willChange and didChange. keepSavedState, restoreSavedState and
 * forgetSavedState take a copy of m, later roll back to that copy, or drop it.
 */
#include "Tag.h"

#include "Clock.h"
#include "Prompt.h"

Tag::Tag(const QString& name, const QString& colorHex) {
    m.id = QUuid::createUuid();
    m.name = name;
    m.colorHex = colorHex;
    m.createdAt = Clock::now();
    m.updatedAt = Clock::now();
}

template <typename Write> void Tag::write(Write&& assign) {
    willChange(Change::Fields);
    assign();
    didChange();
}

QList<PromptPtr> Tag::prompts() const {
    QList<PromptPtr> result;
    result.reserve(m_prompts.size());
    for (Prompt* prompt : m_prompts)
        result.append(prompt->sharedFromThis());
    return result;
}

void Tag::setId(const QUuid& id) {
    write([&] { m.id = id; });
}

void Tag::setName(const QString& name) {
    write([&] { m.name = name; });
}

void Tag::setColorHex(const QString& colorHex) {
    write([&] { m.colorHex = colorHex; });
}

void Tag::setCreatedAt(const QDateTime& date) {
    write([&] { m.createdAt = date; });
}

void Tag::setUpdatedAt(const QDateTime& date) {
    write([&] { m.updatedAt = date; });
}

// Only this path stamps updatedAt; the single setters leave it as it is.
void Tag::update(const QString& name, const QString& colorHex) {
    write([&] {
        m.name = name;
        m.colorHex = colorHex;
        m.updatedAt = Clock::now();
    });
}

// A second call keeps the first copy, so a restore goes back to the state before the earliest
// keep.
void Tag::keepSavedState() {
    if (!m_saved)
        m_saved = std::make_unique<Data>(m);
}

// The copy is cleared either way; without an earlier keep, m stays unchanged.
void Tag::restoreSavedState() {
    if (m_saved)
        m = *m_saved;
    m_saved.reset();
}

void Tag::forgetSavedState() {
    m_saved.reset();
}
