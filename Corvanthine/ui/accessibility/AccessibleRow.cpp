/*
 * Exposes one model row of an item view as a list item. Its name, description and chosen state are
 * read from model roles on each call. Only the view pointer, the persistent index and the role
 * number are kept.
 */
#include "ui/accessibility/AccessibleRow.h"

#include <QAbstractItemView>

AccessibleRow::AccessibleRow(QAbstractItemView* view, const QModelIndex& index, int chosenRole)
    : m_view(view)
    , m_index(index)
    , m_chosenRole(chosenRole) {}

bool AccessibleRow::isValid() const {
    // Becomes invalid once the view is destroyed, the row is removed, or the view is given another
    // model.
    return m_view && m_index.isValid() && m_index.model() == m_view->model();
}

QWindow* AccessibleRow::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleRow::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QString AccessibleRow::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        const QString name = m_index.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect AccessibleRow::rect() const {
    if (!isValid())
        return {};
    // visualRect is in viewport coordinates, hence the mapping through the viewport. An empty rect
    // yields an empty rectangle rather than a point on screen.
    const QRect area = m_view->visualRect(m_index);
    if (area.isEmpty())
        return {};
    return {m_view->viewport()->mapToGlobal(area.topLeft()), area.size()};
}

QAccessible::State AccessibleRow::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QRect area = m_view->visualRect(m_index);
    // Invisible is checked first, so a row is reported offscreen only when the view is shown and
    // the row's rect lies outside the viewport.
    if (!m_view->isVisible() || area.isEmpty())
        state.invisible = true;
    else if (!area.intersects(m_view->viewport()->rect()))
        state.offscreen = true;
    if (m_index.flags().testFlag(Qt::ItemIsEnabled)) {
        state.selectable = true;
        state.focusable = true;
    }
    // One role sets both flags, so the chosen row reads as selected and focused at once.
    if (m_index.data(m_chosenRole).toBool()) {
        state.selected = true;
        state.focused = true;
    }
    return state;
}
