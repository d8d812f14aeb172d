#pragma once

#include "ui/accessibility/KeyboardRowSource.h"
#include "ui/library/PromptRowDelegate.h"

#include <QListView>
#include <optional>

// The scrolling list of prompt cards. It keeps no selection of its own: it reports what the user
// does to a card (a click, a double click, a press of the star, Edit or Copy, a context-menu
// request) by row, and tells the delegate which card and star the pointer is over. A screen reader
// reads it as a list whose selected item is the selected card (AccessibleRowList).
class PromptRowsView : public QListView, public KeyboardRowSource {
    Q_OBJECT

public:
    explicit PromptRowsView(QWidget* parent = nullptr);

    PromptRowDelegate* rowDelegate() const { return m_delegate; }
    void doItemsLayout() override;
    // Where a row's card is drawn, and the part of it at `position` (viewport coordinates).
    QStyleOptionViewItem rowOption(const QModelIndex& index) const;
    PromptRowDelegate::Part partAt(const QPoint& position, QModelIndex* index = nullptr) const;
    // The selected card, where the keyboard is while it is on the list.
    QModelIndex keyboardRow() const override;

Q_SIGNALS:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void starClicked(int row);
    void editClicked(int row);
    void copyClicked(int row);
    // The pointer asked for a row's context menu (the keyboard's requests go on to the view's parent).
    void contextMenuRequested(int row, const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void updateHover(const QPoint& position);

    PromptRowDelegate* m_delegate;
    QPersistentModelIndex m_pressedIndex;
    PromptRowDelegate::Part m_pressedPart = PromptRowDelegate::Part::None;
    // Where the pointer is over the cards (viewport coordinates); none while it is elsewhere.
    std::optional<QPoint> m_pointer;
};
