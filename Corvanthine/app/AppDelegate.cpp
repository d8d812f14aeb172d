#include "app/AppDelegate.h"

#include "logic/settings/DockVisibilityController.h"
#include "ui/kit/MainWindowFocusManager.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

AppDelegate::AppDelegate(DockVisibilityController& dock, MainWindowFocusManager& focus, QObject* parent)
    : QObject(parent)
    , m_dock(dock)
    , m_focus(focus) {}

bool AppDelegate::hasVisibleWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        // An open menu, a tool tip or a window never put on screen (a screen reader's notification) is no
        // window the user could go back to, and a minimised window is off screen until something restores it.
        const Qt::WindowType type = window->windowType();
        return window->isVisible() && !window->isMinimized() && type != Qt::Popup && type != Qt::ToolTip &&
               !window->testAttribute(Qt::WA_DontShowOnScreen);
    });
}

bool AppDelegate::handleReopen() {
    if (hasVisibleWindows())
        return true;
    m_dock.setActivationPolicy(ActivationPolicy::Regular);
    m_focus.requestFocus();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("main")) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->activateWindow();
            break;
        }
    }
    return true;
}
