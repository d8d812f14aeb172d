#pragma once

#include <QObject>

class DockVisibilityController;
class MainWindowFocusManager;

// The application's answers to the desktop: it keeps running without windows (it lives in the
// menu-bar item), and a reopen (a second launch, the tray) with no window on screen brings the
// main window back.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate(DockVisibilityController& dock, MainWindowFocusManager& focus, QObject* parent = nullptr);

    bool shouldTerminateAfterLastWindowClosed() const { return false; }

    // With no visible window: shows the application's icon, asks for the main window's focus and
    // fronts the first top-level window named "main". Always true.
    bool handleReopen();

private:
    static bool hasVisibleWindows();

    DockVisibilityController& m_dock;
    MainWindowFocusManager& m_focus;
};
