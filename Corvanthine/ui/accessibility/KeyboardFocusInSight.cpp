#include "ui/accessibility/KeyboardFocusInSight.h"

#include "ui/accessibility/KeyboardRowSource.h"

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

// Whether anything shown in `holder`, other than `control` and what it holds, is a stop of Tab.
bool holdsAnotherTabStop(const QWidget* holder, const QWidget* control) {
    for (const QObject* child : holder->children()) {
        if (!child->isWidgetType() || child == control)
            continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->isWindow() || widget->isHidden())
            continue;
        const bool isTabStop = (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled();
        if (isTabStop || holdsAnotherTabStop(widget, control))
            return true;
    }
    return false;
}

// What is drawn for `control` as one thing: it and the parents around it that hold no other stop of Tab (a
// field's box and the name above it, a switch's card), within its innermost holder.
QWidget* itemAround(QWidget* control) {
    QWidget* item = control;
    for (QWidget* parent = control->parentWidget(); parent && !parent->isWindow() && !areaOfViewport(parent);
         parent = parent->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(parent) || holdsAnotherTabStop(parent, control))
            break;
        item = parent;
    }
    return item;
}

// The row of `list` the keyboard is on; its first row where it is on none yet.
QModelIndex keyboardRow(const QAbstractItemView* list) {
    if (const auto* source = dynamic_cast<const KeyboardRowSource*>(list))
        return source->keyboardRow();
    if (list->currentIndex().isValid())
        return list->currentIndex();
    return list->model() ? list->model()->index(0, 0, list->rootIndex()) : QModelIndex();
}

// The part of `widget` that `viewport` shows through the holders inside it, in the viewport's coordinates.
QRect shownIn(const QWidget* widget, QWidget* viewport, const QList<QWidget*>& innerViewports) {
    QRect shown(widget->mapTo(viewport, QPoint()), widget->size());
    for (const QWidget* inner : innerViewports)
        shown &= QRect(inner->mapTo(viewport, QPoint()), inner->size());
    return shown;
}

bool fitsIn(const QRect& shown, const QWidget* viewport) {
    return shown.height() <= viewport->height() && shown.width() <= viewport->width();
}

void bringIntoSightOnceLaidOut(QWidget* widget) {
    KeyboardFocusInSight::bringIntoSight(widget);
    // Again once laid out: a sheet's first control, or one just added, takes the keyboard before its holder
    // has settled where everything goes.
    QTimer::singleShot(0, widget, [widget] {
        if (widget->window()->focusWidget() == widget)
            KeyboardFocusInSight::bringIntoSight(widget);
    });
}

} // namespace

void KeyboardFocusInSight::install() {
    if (qApp->findChild<KeyboardFocusInSight*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new KeyboardFocusInSight(qApp));
}

void KeyboardFocusInSight::moveKeyboardTo(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    bringIntoSightOnceLaidOut(control);
}

void KeyboardFocusInSight::bringIntoSight(QWidget* widget) {
    if (!widget->isVisible())
        return;
    if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
        if (const QModelIndex row = keyboardRow(list); row.isValid())
            list->scrollTo(row, QAbstractItemView::EnsureVisible);
    }
    QWidget* item = itemAround(widget);
    // What an inner holder shows of the widget is all that an outer one can bring into sight.
    QList<QWidget*> innerViewports;
    for (QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        QAbstractScrollArea* area = areaOfViewport(at);
        if (!area)
            continue;
        QRect shown = shownIn(item, at, innerViewports);
        if (!fitsIn(shown, at))
            shown = shownIn(widget, at, innerViewports);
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
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // What moves the keyboard next is the user's doing, not a pass of Qt's.
        m_passingOn = false;
        return false;
    case QEvent::Show:
        if (widget->isWindow() && !event->spontaneous() && widget->windowType() != Qt::Popup &&
            !m_newWindows.contains(widget))
            m_newWindows.append(widget);
        return false;
    case QEvent::FocusOut: {
        // Qt passes the keyboard of a control being disabled on to the next one, as if by Tab, with the control
        // already disabled.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !widget->isEnabled())
            m_passingOn = true;
        return false;
    }
    case QEvent::FocusIn:
        // A dialog coming up tells itself of a focus it does not have; its control's own comes after.
        if (widget->hasFocus() && keyboardArrives(widget, static_cast<QFocusEvent*>(event)->reason()))
            bringIntoSightOnceLaidOut(widget);
        return false;
    default:
        return false;
    }
}

bool KeyboardFocusInSight::keyboardArrives(QWidget* widget, Qt::FocusReason reason) {
    m_newWindows.removeIf([](const QPointer<QWidget>& window) { return !window; });
    const bool firstInNewWindow = m_newWindows.removeAll(widget->window()) > 0;
    if (std::exchange(m_passingOn, false))
        return false;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        return firstInNewWindow;
    }
}
