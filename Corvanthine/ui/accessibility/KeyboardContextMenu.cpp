#include "ui/accessibility/KeyboardContextMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QWindow>
#include <utility>

namespace {

bool isShiftF10(const QKeyEvent* key) {
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// As a menu bar's menu opened from the keyboard does; Qt tells a screen reader of the item as the focused one.
void activateFirstItem(QMenu* menu) {
    if (menu->activeAction())
        return;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu->setActiveAction(action);
            return;
        }
    }
}

} // namespace

void KeyboardContextMenu::install() {
    if (qApp->findChild<KeyboardContextMenu*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* menus = new KeyboardContextMenu(qApp);
    qApp->installEventFilter(menus);
    // The keyboard's menu takes the keyboard once it is up; Qt tells a screen reader of that window first.
    connect(qApp, &QGuiApplication::focusWindowChanged, menus, [menus](QWindow* window) {
        if (menus->m_openingMenu && window == menus->m_openingMenu->windowHandle())
            activateFirstItem(std::exchange(menus->m_openingMenu, nullptr));
    });
}

bool KeyboardContextMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key comes to a window's own widget only once every widget it passed on the way up left it unused
        // (a shortcut recorder keeps its Shift+F10).
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_forwarding || !isShiftF10(key) || !widget || !widget->isWindow() || !widget->windowHandle())
            break;
        // A window that is the key's first receiver (an open menu, a dialog with nothing focused) has not seen
        // it yet: it is offered the key before any menu is asked for.
        if (isFirstReceiver(widget)) {
            const QScopedValueRollback forwarding(m_forwarding, true);
            QKeyEvent offered(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                              key->count());
            offered.setAccepted(false);
            QCoreApplication::sendEvent(widget, &offered);
            if (!offered.isAccepted())
                request(widget->windowHandle(), key->modifiers());
            return true;
        }
        // A request that opens nothing leaves the key to the window.
        return request(widget->windowHandle(), key->modifiers());
    }
    case QEvent::ContextMenu: {
        // The window system's request, made again here so that the menu it opens is known to be the keyboard's.
        auto* window = qobject_cast<QWindow*>(watched);
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (window && !m_requesting && menuEvent->reason() == QContextMenuEvent::Keyboard) {
            request(window, menuEvent->modifiers());
            return true;
        }
        break;
    }
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && m_menuAwaited) {
            m_menuAwaited = false;
            m_openingMenu = menu;
        }
        break;
    case QEvent::Hide:
        if (watched == m_openingMenu)
            m_openingMenu = nullptr;
        break;
    default:
        break;
    }
    return false;
}

bool KeyboardContextMenu::request(QWindow* window, Qt::KeyboardModifiers modifiers) {
    const QScopedValueRollback requesting(m_requesting, true);
    const QScopedValueRollback awaited(m_menuAwaited, true);
    // Qt's window finds the widget the request is for (the focus widget, or an open popup) and where (its
    // caret or current item), whatever place the request names.
    const QPoint cursor = QCursor::pos();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, window->mapFromGlobal(cursor), cursor, modifiers);
    QCoreApplication::sendEvent(window, &request);
    // The menu's Show clears the wait.
    return !m_menuAwaited;
}

bool KeyboardContextMenu::isFirstReceiver(const QWidget* window) {
    // Keys go to the open popup, else to the focus widget, else to the active window itself.
    if (const QWidget* popup = QApplication::activePopupWidget())
        return popup == window;
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == window || focus->window() != window;
}
