#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>

class QAbstractItemView;

// An item view that keeps its selection outside Qt's selection model, read by a screen reader as a
// list: one AccessibleRow per row of the model, the chosen row selected and focused. Qt would read
// such a view as a table whose cells are never selected and offer a "Toggle" that does nothing.
class AccessibleRowList : public QAccessibleWidget {
public:
    // Has the view read so from now on; the model's `chosenRole` is true for the chosen row. Call it
    // before the view gets its model, as that already makes Qt's interface for it.
    static void install(QAbstractItemView* view, int chosenRole);
    // Tells a screen reader that `row` is now the chosen row (selected and focused), as a list that
    // keeps the keyboard focus itself would: the keyboard may stay elsewhere, such as in a search
    // field that filters the list. Nothing while no screen reader listens, or for a row outside the
    // model.
    static void announceChosenRow(QAbstractItemView* view, int row);

    AccessibleRowList(QAbstractItemView* view, int chosenRole);
    ~AccessibleRowList() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAbstractItemView* view() const;

    int m_chosenRole;
    // The rows asked for, by row; an entry whose row has gone or moved is made anew when next asked for.
    mutable QHash<int, QAccessible::Id> m_rows;
    QPersistentModelIndex m_announced;
};
