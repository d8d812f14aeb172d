#include "logic/library/SidebarTagsViewModel.h"

#include "logic/library/AllPromptsId.h"
#include "logic/log/LogHelpers.h"
#include "logic/prompts/Tag.h"
#include "logic/search/NaturalTextOrder.h"
#include "logic/store/ModelContext.h"

#include <QPointer>
#include <QTimer>

namespace {

// The order tag names have everywhere: "Tag 2" before "Tag 10", letter case aside.
bool nameOrder(const Tag& first, const Tag& second) {
    return naturalTextLessThan(first.name(), second.name());
}

} // namespace

SidebarTagsViewModel::SidebarTagsViewModel(ModelContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {
    connect(&m_context, &ModelContext::changed, this, &SidebarTagsViewModel::reloadTags);
    m_tags = m_context.fetchTags({}, nameOrder);
    rememberShownTags();
}

void SidebarTagsViewModel::reloadTags() {
    // Most changes of the store are to prompts; the rows are rebuilt only when a tag row would
    // look different.
    const QList<TagPtr> tags = m_context.fetchTags({}, nameOrder);
    bool same = tags == m_tags && tags.size() == m_shown.size();
    for (qsizetype i = 0; same && i < tags.size(); ++i)
        same = tags.at(i)->name() == m_shown.at(i).first && tags.at(i)->colorHex() == m_shown.at(i).second;
    if (same)
        return;
    m_tags = tags;
    rememberShownTags();
    Q_EMIT tagsChanged();
}

void SidebarTagsViewModel::rememberShownTags() {
    m_shown.clear();
    for (const TagPtr& tag : std::as_const(m_tags))
        m_shown.append({tag->name(), tag->colorHex()});
}

void SidebarTagsViewModel::setSelectedTagId(const std::optional<QUuid>& id) {
    if (id == m_selectedTagId)
        return;
    m_selectedTagId = id;
    Q_EMIT selectedTagIdChanged();
}

void SidebarTagsViewModel::selectAllPromptsIfNone() {
    if (!m_selectedTagId)
        setSelectedTagId(allPromptsId);
}

void SidebarTagsViewModel::requestDelete(const TagPtr& tag) {
    m_pendingDeletion = tag;
    setShowingDeleteAlert(true);
}

void SidebarTagsViewModel::cancelDelete() {
    m_pendingDeletion.reset();
    setShowingDeleteAlert(false);
}

void SidebarTagsViewModel::confirmDelete() {
    if (!m_pendingDeletion)
        return;
    const QUuid id = m_pendingDeletion->id();
    m_pendingDeletion.reset();
    setShowingDeleteAlert(false);

    // Tied to the store rather than to this section, so the deletion happens even when the section
    // is gone by then. The tag is looked up again by its id: one deleted meanwhile is left alone.
    QPointer<SidebarTagsViewModel> self(this);
    ModelContext* context = &m_context;
    QTimer::singleShot(deleteDelayMilliseconds, context, [self, context, id] {
        if (self && self->m_selectedTagId == id)
            self->setSelectedTagId(allPromptsId);
        const TagPtr tag = context->tag(id);
        if (!tag)
            return;
        context->remove(tag);
        // The tag stays deleted in the context and its deletion pending, so a later save retries it.
        if (auto error = context->save())
            logDataError(QStringLiteral("deleting tag"), error->description);
    });
}

void SidebarTagsViewModel::setShowingDeleteAlert(bool showing) {
    if (showing == m_isShowingDeleteAlert)
        return;
    m_isShowingDeleteAlert = showing;
    Q_EMIT deleteAlertChanged(showing);
}
