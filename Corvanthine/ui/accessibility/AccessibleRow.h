#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

// One row of an item view as a screen reader reads it: a list item named by the model's
// Qt::AccessibleTextRole (else its Qt::DisplayRole), described by its Qt::AccessibleDescriptionRole,
// and selected and focused while the model's `chosenRole` says it is the row the user has chosen. It
// follows its row while other rows come and go, and is no longer valid once its row is gone.
class AccessibleRow : public QAccessibleInterface {
public:
    AccessibleRow(QAbstractItemView* view, const QModelIndex& index, int chosenRole);

    int row() const { return m_index.row(); }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    int m_chosenRole;
};
