#pragma once

#include "logic/library/SidebarTagsViewModel.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPointer>

class ModelContext;
class QMenu;

// The sidebar's list: the "Filters" section with "All Prompts", then the "Tags" section with one
// row per tag in name order, each with a context menu to edit or delete it, and a "New Tag" button.
// Clicking a row selects it: the tag's id, or allPromptsId for "All Prompts". Deleting asks first
// and removes the tag a moment after "Delete"; a deleted selected tag leaves "All Prompts" selected.
class SidebarTagsSection : public QListWidget {
    Q_OBJECT

public:
    // What a row of the list is; kept under Qt::UserRole + 1 (the selection value under Qt::UserRole).
    enum class RowKind { SectionHeader, AllPrompts, Tag, NewTag };
    static constexpr int kindRole = Qt::UserRole + 1;

    explicit SidebarTagsSection(ModelContext& context, QWidget* parent = nullptr);

    SidebarTagsViewModel& viewModel() { return m_viewModel; }
    std::optional<QUuid> selectedTagId() const { return m_viewModel.selectedTagId(); }
    void setSelectedTagId(const std::optional<QUuid>& id) { m_viewModel.setSelectedTagId(id); }

    // The row of a tag id (or of allPromptsId), or null.
    QListWidgetItem* itemForId(const QUuid& id) const;
    // The confirmation shown while a deletion waits for the user; null otherwise.
    QMessageBox* deleteAlert() const { return m_deleteAlert; }

Q_SIGNALS:
    void selectedTagIdChanged();
    // "New Tag" was pressed.
    void createTagRequested();
    // A tag's Edit was chosen, from its context menu or its row's pencil button.
    void editTagRequested(const TagPtr& tag);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void rebuild();
    void addHeader(const QString& title);
    // `name`: what a screen reader says for the row.
    void addRow(QWidget* widget, RowKind kind, const QString& name, const QVariant& value = {});
    void showSelection();
    void takeSelectionFromList();
    void showContextMenu(const QPoint& position);
    void setDeleteAlertShown(bool shown);
    void applyHeaderTone();
    TagPtr tagOfItem(const QListWidgetItem* item) const;

    SidebarTagsViewModel m_viewModel;
    bool m_updatingSelection = false;
    QPointer<QMessageBox> m_deleteAlert;
};
