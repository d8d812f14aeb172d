/*
 * Makes item views tagged with a chosen-role property read as flat lists. install stores the role
 * on the view and registers a factory that builds an AccessibleRowList for tagged views. The list
 * hands out one registered AccessibleRow per model row under the view's root index, caching each
 * by row number and rebuilding stale ones. announceChosenRow sends selection and focus events for
 * the new chosen row and remembers it, so the previous row can be deselected next time.
 */
#include "ui/accessibility/AccessibleRowList.h"

#include "ui/accessibility/AccessibleRow.h"

#include <QAbstractItemView>

namespace {

// A dynamic property on the view that carries the chosen role; the factory makes a list only for
// views that have it.
constexpr char chosenRoleProperty[] = "accessibleChosenRole";

QAccessibleInterface* rowListFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view)
        return nullptr;
    const QVariant chosenRole = view->property(chosenRoleProperty);
    // Untagged views get null, leaving them to other factories or to Qt's default.
    return chosenRole.isValid() ? new AccessibleRowList(view, chosenRole.toInt()) : nullptr;
}

void sendRowEvent(QAbstractItemView* view, QAccessible::Event type, int row) {
    QAccessibleEvent event(view, type);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void AccessibleRowList::install(QAbstractItemView* view, int chosenRole) {
    view->setProperty(chosenRoleProperty, chosenRole);
    QAccessible::installFactory(rowListFactory);
}

void AccessibleRowList::announceChosenRow(QAbstractItemView* view, int row) {
    if (!QAccessible::isActive() || !view->model())
        return;
    // Null unless the view's interface is of this class, in which case nothing is announced.
    auto* list = dynamic_cast<AccessibleRowList*>(QAccessible::queryAccessibleInterface(view));
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    if (!list || !index.isValid())
        return;
    // Only a different, still valid earlier row is deselected, so announcing the same row twice
    // sends no SelectionRemove.
    if (list->m_announced.isValid() && list->m_announced != index)
        sendRowEvent(view, QAccessible::SelectionRemove, list->m_announced.row());
    list->m_announced = index;
    // Selected first, so the screen reader, still on the row before, says the new row once, on its focus.
    sendRowEvent(view, QAccessible::Selection, row);
    sendRowEvent(view, QAccessible::Focus, row);
}

AccessibleRowList::AccessibleRowList(QAbstractItemView* view, int chosenRole)
    : QAccessibleWidget(view, QAccessible::List)
    , m_chosenRole(chosenRole) {}

AccessibleRowList::~AccessibleRowList() {
    // Row interfaces are registered with QAccessible, so they are deleted through it by id.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* AccessibleRowList::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

int AccessibleRowList::childCount() const {
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* AccessibleRowList::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_rows.constFind(index); known != m_rows.cend()) {
        auto* row = static_cast<AccessibleRow*>(QAccessible::accessibleInterface(*known));
        // A cached entry is reused only while it still points at this row number. After rows are
        // inserted or removed its persistent index has moved, so the entry is deleted and a new
        // row is made.
        if (row && row->isValid() && row->row() == index)
            return row;
        QAccessible::deleteAccessibleInterface(*known);
        m_rows.erase(known);
    }
    auto* row = new AccessibleRow(view(), view()->model()->index(index, 0, view()->rootIndex()), m_chosenRole);
    // The id stored here is what the destructor and the stale-entry path use to delete the row.
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int AccessibleRowList::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const AccessibleRow*>(child);
    // parent() asks QAccessible for the view's interface, so a row counts as a child here only
    // when that interface is this object.
    return row && row->isValid() && row->parent() == this ? row->row() : -1;
}

QAccessibleInterface* AccessibleRowList::childAt(int x, int y) const {
    // The point comes in screen coordinates and is mapped into the viewport, where indexAt looks
    // up items.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}
