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
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (isShiftF10(key) && widget && widget->isWindow() && widget->windowHandle()) {
            request(widget->windowHandle(), key->modifiers());
            return true;
        }
        break;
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

void KeyboardContextMenu::request(QWindow* window, Qt::KeyboardModifiers modifiers) {
    const QScopedValueRollback requesting(m_requesting, true);
    const QScopedValueRollback awaited(m_menuAwaited, true);
    // Qt's window finds the widget the request is for (the focus widget, or an open popup) and where (its
    // caret or current item), whatever place the request names.
    const QPoint cursor = QCursor::pos();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, window->mapFromGlobal(cursor), cursor, modifiers);
    QCoreApplication::sendEvent(window, &request);
}
