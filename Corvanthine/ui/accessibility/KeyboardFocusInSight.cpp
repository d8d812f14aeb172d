#include "ui/accessibility/KeyboardFocusInSight.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <utility>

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
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        noteUserInput(widget->window(), nullptr);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        noteUserInput(widget->window(), widget->window());
        return false;
    case QEvent::MouseButtonRelease:
        endPressOnceReleased();
        return false;
    case QEvent::FocusOut:
        noteFocusLeft(widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::FocusIn:
        break;
    default:
        return false;
    }
    if (!keyboardArrives(widget, static_cast<QFocusEvent*>(event)->reason()))
        return false;
    bringIntoSight(widget);
    // Again once laid out: a sheet's first control, or one just added, takes the keyboard before its holder
    // has settled where everything goes.
    QTimer::singleShot(0, widget, [widget] {
        if (widget->hasFocus())
            bringIntoSight(widget);
    });
    return false;
}

void KeyboardFocusInSight::noteUserInput(QWidget* window, QWidget* pressedWindow) {
    m_pressedWindow = pressedWindow;
    m_pressEnding = false;
    // The user has taken the keyboard in hand there: nothing of that window comes back any more.
    m_away.removeIf([window](const QPointer<QWidget>& away) { return !away || away->window() == window; });
}

void KeyboardFocusInSight::endPressOnceReleased() {
    // The release's own handling (a clicked button's work) still follows the pointer; what comes after it
    // does not. A release that never came ends the press at the next key or press.
    if (!m_pressedWindow || std::exchange(m_pressEnding, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(m_pressEnding, false))
            m_pressedWindow = nullptr;
    });
}

void KeyboardFocusInSight::noteFocusLeft(QWidget* widget, Qt::FocusReason reason) {
    // Qt passes the keyboard of a control being disabled on to the next one, as if by Tab, with the control
    // already disabled.
    const bool forAWhile = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                           (reason != Qt::MouseFocusReason && !widget->isEnabled());
    if (!forAWhile)
        return;
    m_away.removeIf([widget](const QPointer<QWidget>& away) { return !away || away == widget; });
    m_away.append(widget);
}

bool KeyboardFocusInSight::keyboardArrives(QWidget* widget, Qt::FocusReason reason) {
    const bool comesBack = m_away.removeAll(widget) > 0;
    const bool followsPointer =
        reason == Qt::MouseFocusReason || (m_pressedWindow && m_pressedWindow == widget->window());
    return !followsPointer && !comesBack;
}
