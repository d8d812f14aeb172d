#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;
class QWindow;

// The keyboard's way to a context menu, the same for every widget of the application. On X11 the Menu key
// reaches a window as the window system's keyboard request for a context menu, which Qt hands to the focus
// widget as a keyboard QContextMenuEvent, passed on to its parents until one opens a menu. Shift+F10, the key
// for it on keyboards without a Menu key, has no such road: here a Shift+F10 that no widget took for itself
// makes that same request of its window. A menu either key opens shows its first item that can be chosen as
// the active one, so a screen reader says it as the menu opens, as a sighted user sees the menu at once. The
// item is made active once the menu's window has the keyboard: a screen reader told of the item before it
// hears of that window would name the window after the item. A menu opened by the pointer opens as it always
// did, with none.
class KeyboardContextMenu : public QObject {
    Q_OBJECT

public:
    // Serves the whole application from now on (once is enough; the application owns it).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // Asks `window` for a context menu as the Menu key does, watching for the menu it opens; whether one opened.
    bool request(QWindow* window, Qt::KeyboardModifiers modifiers);
    // Whether a key pressed now comes to `window` first, rather than after a widget in it left it unused.
    static bool isFirstReceiver(const QWidget* window);

    // A key offered to the window it came to first, which the filter lets through.
    bool m_forwarding = false;
    bool m_requesting = false;
    bool m_menuAwaited = false;
    // The menu a request opened, until it has the keyboard.
    QPointer<QMenu> m_openingMenu;
};
