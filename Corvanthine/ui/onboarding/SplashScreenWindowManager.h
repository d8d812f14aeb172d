#pragma once

#include <QObject>
#include <functional>
#include <memory>

class DockVisibilityController;
class HotkeyManager;
class MainWindowFocusManager;
class PermissionManager;
class SplashScreenManager;
class SplashScreenWindow;
class UserDefaults;

// Owns the onboarding window: made on the first show and kept (hidden) after it closes. Showing it
// makes the task-switcher icon visible, asks for the main window's focus and fades the window in,
// centred on the primary screen, as tall as its card's content (at most `cardHeight`, and the screen).
// When the content changes while it is shown, the window takes its new height where the user left it.
// Finishing fades it out and, 0.1 s after it closed, hides the icon again unless the main window is open.
class SplashScreenWindowManager : public QObject {
    Q_OBJECT

public:
    static constexpr int cardWidth = 600;
    static constexpr int cardHeight = 850;
    static constexpr int dockCheckDelayMs = 100;

    // `hasSystemTray` is asked when the window is made, so the welcome says where the application stays.
    SplashScreenWindowManager(UserDefaults& defaults, SplashScreenManager& splash, HotkeyManager& hotkeys,
                              PermissionManager& permissions, DockVisibilityController& dock,
                              MainWindowFocusManager& focus, std::function<bool()> hasSystemTray,
                              QObject* parent = nullptr);
    ~SplashScreenWindowManager() override;

    void show();
    void dismiss();

    // The window once it has been made; null before the first show.
    SplashScreenWindow* window() const { return m_window.get(); }

private:
    SplashScreenWindow& makeWindow();
    // Centres the window on the primary screen at its card's height; false without a screen.
    bool place();
    // Gives the window its card's height where it stands, kept on its screen.
    void refit();
    // The card's size, as tall as its content allows, measured in the style and fonts it is drawn with.
    QSize cardSize() const;
    void hideDockIconUnlessMainWindowIsOpen();

    UserDefaults& m_defaults;
    SplashScreenManager& m_splash;
    HotkeyManager& m_hotkeys;
    PermissionManager& m_permissions;
    DockVisibilityController& m_dock;
    MainWindowFocusManager& m_focus;
    std::function<bool()> m_hasSystemTray;
    std::unique_ptr<SplashScreenWindow> m_window;
};
