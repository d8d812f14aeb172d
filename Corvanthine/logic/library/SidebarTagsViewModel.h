#pragma once

#include "logic/store/RecordPointers.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QUuid>
#include <optional>

class ModelContext;

// The state behind the sidebar's tag section: the tags in name order, kept current as the store
// changes; the sidebar selection (a tag's id, allPromptsId for "All Prompts", or none); and the
// deletion of a tag, which waits for the user's confirmation and happens a moment after it.
class SidebarTagsViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr int deleteDelayMilliseconds = 100;

    explicit SidebarTagsViewModel(ModelContext& context, QObject* parent = nullptr);

    // Every tag, in the natural order of names (see naturalTextLessThan); tags of equal names keep the
    // store's order.
    // tagsChanged() tells when the list, or a name or colour in it, changed.
    const QList<TagPtr>& tags() const { return m_tags; }

    std::optional<QUuid> selectedTagId() const { return m_selectedTagId; }
    void setSelectedTagId(const std::optional<QUuid>& id);
    // When the section comes into view: no selection becomes "All Prompts".
    void selectAllPromptsIfNone();

    TagPtr pendingDeletion() const { return m_pendingDeletion; }
    bool isShowingDeleteAlert() const { return m_isShowingDeleteAlert; }
    // Asks for confirmation; a newer request replaces the pending one.
    void requestDelete(const TagPtr& tag);
    // Closes the question and deletes the tag deleteDelayMilliseconds later.
    void confirmDelete();
    void cancelDelete();

Q_SIGNALS:
    void tagsChanged();
    void selectedTagIdChanged();
    void deleteAlertChanged(bool showing);

private:
    void reloadTags();
    void rememberShownTags();
    void setShowingDeleteAlert(bool showing);

    ModelContext& m_context;
    QList<TagPtr> m_tags;
    QList<QPair<QString, QString>> m_shown; // name and colour of each tag as last announced
    std::optional<QUuid> m_selectedTagId;
    TagPtr m_pendingDeletion;
    bool m_isShowingDeleteAlert = false;
};
