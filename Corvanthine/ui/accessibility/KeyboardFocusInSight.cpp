#include "ui/accessibility/KeyboardFocusInSight.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// Room left between a control brought into sight and the holder's edge, where there is room for it, so that
// its focus ring does not touch the edge.
constexpr int edgeRoom = 8;

// Moves `bar` so that the span from `start` to `end` of a holder `extent` long shows whole. One longer than
// the holder is left where it shows its start or fills the holder (a text box scrolled to its caret), and is
// otherwise brought in from its start.
void bringSpanIntoView(QScrollBar* bar, int start, int end, int extent) {
    int shift = 0;
    if (end - start > extent) {
        const bool startShows = start >= 0 && start < extent;
        const bool fills = start <= 0 && end >= extent;
        if (!startShows && !fills)
            shift = start;
    } else if (start < 0 || end > extent) {
        const int room = std::min(edgeRoom, (extent - (end - start)) / 2);
        shift = start < 0 ? start - room : end - extent + room;
    }
    if (shift != 0)
        bar->setValue(bar->value() + shift);
}

// The scroll area whose viewport `widget` is, if it is one.
QAbstractScrollArea* areaOfViewport(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

} // namespace

void KeyboardFocusInSight::install() {
    if (qApp->findChild<KeyboardFocusInSight*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new KeyboardFocusInSight(qApp));
}

void KeyboardFocusInSight::bringIntoSight(QWidget* widget) {
    if (!widget->isVisible())
        return;
    // What an inner holder shows of the widget is all that an outer one can bring into sight.
    QList<QWidget*> innerViewports;
    for (QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        QAbstractScrollArea* area = areaOfViewport(at);
        if (!area)
            continue;
        QRect shown(widget->mapTo(at, QPoint()), widget->size());
        for (const QWidget* inner : std::as_const(innerViewports))
            shown &= QRect(inner->mapTo(at, QPoint()), inner->size());
        innerViewports.append(at);
        if (shown.isEmpty() || at->rect().contains(shown))
            continue;
        // A list that holds controls in its rows scrolls by its rows, which it knows how to bring into sight.
        if (auto* list = qobject_cast<QAbstractItemView*>(area)) {
            const QModelIndex row = list->indexAt(shown.center());
            if (row.isValid()) {
                list->scrollTo(row, QAbstractItemView::EnsureVisible);
                continue;
            }
        }
        bringSpanIntoView(area->verticalScrollBar(), shown.top(), shown.bottom() + 1, at->height());
        if (area->layoutDirection() == Qt::LeftToRight)
            bringSpanIntoView(area->horizontalScrollBar(), shown.left(), shown.right() + 1, at->width());
    }
}

bool KeyboardFocusInSight::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::MouseFocusReason) {
        m_clicked = widget;
        return false;
    }
    if (reason == Qt::ActiveWindowFocusReason && widget == m_clicked)
        return false;
    m_clicked = nullptr;
    bringIntoSight(widget);
    // Again once laid out: a sheet's first control, or one just added, takes the keyboard before its holder
    // has settled where everything goes.
    QTimer::singleShot(0, widget, [widget] {
        if (widget->hasFocus())
            bringIntoSight(widget);
    });
    return false;
}
