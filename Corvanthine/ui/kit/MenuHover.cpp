/*
 * Clears hover state that goes stale while a popup is open. When the menu is about to hide, a
 * queued call walks the area and its descendants. Each widget still flagged as under the mouse,
 * but no longer holding the cursor, has the flag cleared and receives the leave events it missed.
 */
#include "ui/kit/MenuHover.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QMenu>

namespace {

void releaseHover(QWidget* area) {
    const QPoint cursor = QCursor::pos();
    QList<QWidget*> widgets = area->findChildren<QWidget*>();
    widgets.prepend(area);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_UnderMouse))
            continue;
        // A widget that is visible with the cursor inside keeps its hover; a hidden one is
        // released even if the cursor lies within its rect.
        if (widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(cursor)))
            continue;
        widget->setAttribute(Qt::WA_UnderMouse, false);
        // HoverLeave goes only to widgets that set WA_Hover; every released widget gets Leave.
        if (widget->testAttribute(Qt::WA_Hover)) {
            QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(cursor), QPointF(-1, -1));
            QCoreApplication::sendEvent(widget, &hoverLeave);
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

} // namespace

// The connection's context object is area, so the connection is dropped if area is destroyed
// first.
void releaseHoverWhenClosed(QMenu* menu, QWidget* area) {
    // Queued: the pointer's place is read once the menu has gone.
    QObject::connect(
        menu, &QMenu::aboutToHide, area, [area] { releaseHover(area); }, Qt::QueuedConnection);
}
