/*
 * Implements Prompt's record. The constructor fills the fields directly with a fresh id and both
 * timestamps, while each later setter wraps its change in write() with a Change kind. Tags are
 * deduplicated on assignment and reported to the ModelContext together with their previous list.
 * Versions are loaded from the context before they are read or appended. update, updateTags and
 * togglePin stamp times; the plain setters do not.
 */
#include "logic/prompts/Prompt.h"

#include "logic/prompts/Clock.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContext.h"

Prompt::Prompt(const QString& title, const QString& body, const QList<TagPtr>& tags) {
    m.id = QUuid::createUuid();
    m.title = title;
    m.body = PackedText(body);
    assignTags(tags);
    m.createdAt = Clock::now();
    // Clock::now() is called twice, so createdAt and updatedAt can differ slightly unless the
    // clock is pinned.
    m.updatedAt = Clock::now();
}

QString Prompt::body() const {
    return m.body.toText();
}

const QList<PromptVersionPtr>& Prompt::versions() const {
    // const_cast lets a const read fill the mutable list. Without a context, the list is returned
    // as it is.
    if (!m_versionsLoaded && modelContext())
        modelContext()->loadVersions(const_cast<Prompt&>(*this));
    return m_versions;
}

void Prompt::setId(const QUuid& id) {
    write(Change::Fields, [&] { m.id = id; });
}

void Prompt::setTitle(const QString& title) {
    write(Change::Fields, [&] { m.title = title; });
}

void Prompt::setBody(const QString& body) {
    write(Change::Fields, [&] { m.body = PackedText(body); });
}

void Prompt::setBody(PackedText body) {
    write(Change::Fields, [&] { m.body = std::move(body); });
}

void Prompt::setCreatedAt(const QDateTime& date) {
    write(Change::Fields, [&] { m.createdAt = date; });
}

void Prompt::setUpdatedAt(const QDateTime& date) {
    write(Change::Fields, [&] { m.updatedAt = date; });
}

void Prompt::setPinned(bool pinned, const std::optional<QDateTime>& pinnedAt) {
    write(Change::Fields, [&] {
        m.isPinned = pinned;
        m.pinnedAt = pinnedAt;
    });
}

void Prompt::assignTags(const QList<TagPtr>& tags) {
    // The link between a prompt and a tag is a set: a tag listed twice is kept once, first place wins.
    QList<TagPtr> unique;
    unique.reserve(tags.size());
    for (const TagPtr& tag : tags) {
        // Null tags are dropped, and contains compares pointers, so two distinct Tag objects with
        // equal names both stay. For example, [a, null, b, a] becomes [a, b].
        if (tag && !unique.contains(tag))
            unique.append(tag);
    }
    m.tags = std::move(unique);
}

void Prompt::setTags(const QList<TagPtr>& tags) {
    write(Change::Tags, [&] {
        // The old list is copied before reassignment, so the context receives both the old and the
        // new links.
        const QList<TagPtr> previous = m.tags;
        assignTags(tags);
        if (ModelContext* context = modelContext())
            context->tagsDidChange(*this, previous);
    });
}

void Prompt::appendVersion(const PromptVersionPtr& version) {
    versions(); // the list must be complete before it grows
    write(Change::Versions, [&] {
        m_versions.append(version);
        if (ModelContext* context = modelContext())
            context->versionAppended(*this, version);
        else
            version->m_owner = this;
    });
}

void Prompt::update(const QString& title, const QString& body) {
    write(Change::Fields, [&] {
        m.title = title;
        m.body = PackedText(body);
        m.updatedAt = Clock::now();
    });
}

void Prompt::updateTags(const QList<TagPtr>& tags) {
    setTags(tags);
    // This takes two separate write() calls, one for the tag change and one for the timestamp
    // field.
    write(Change::Fields, [&] { m.updatedAt = Clock::now(); });
}

void Prompt::togglePin() {
    write(Change::Fields, [&] {
        m.isPinned = !m.isPinned;
        // Unpinning clears pinnedAt; pinning stamps it with the current time.
        m.pinnedAt = m.isPinned ? std::optional<QDateTime>(Clock::now()) : std::nullopt;
    });
}
