/*
 * Creates the onboarding view and window on the first show, wires the view's finish signal to
 * dismiss(), and refits the window when the accessibility permission changes while it is visible.
 * show() makes the application a regular one, asks the main window for focus, places the window
 * and fades it in. dismiss() fades it out and closes it, then checks on a timer whether the dock
 * icon can go. Placement and refitting both size the window from cardSize(), plus the shadow
 * margin.
 */
#include "ui/onboarding/SplashScreenWindowManager.h"

#include "logic/onboarding/SplashScreenFrame.h"
#include "logic/settings/DockVisibilityController.h"
#include "logic/shortcut/PermissionManager.h"
#include "platform/WindowTranslucency.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/MainWindowFocusManager.h"
#include "ui/onboarding/SplashScreenView.h"
#include "ui/onboarding/SplashScreenWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

SplashScreenWindowManager::SplashScreenWindowManager(UserDefaults& defaults, SplashScreenManager& splash,
                                                     HotkeyManager& hotkeys, PermissionManager& permissions,
                                                     DockVisibilityController& dock, MainWindowFocusManager& focus,
                                                     std::function<bool()> hasSystemTray, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_splash(splash)
    , m_hotkeys(hotkeys)
    , m_permissions(permissions)
    , m_dock(dock)
    , m_focus(focus)
    , m_hasSystemTray(std::move(hasSystemTray)) {}

SplashScreenWindowManager::~SplashScreenWindowManager() = default;

SplashScreenWindow& SplashScreenWindowManager::makeWindow() {
    if (!m_window) {
        // The tray question is asked only here, so the welcome text keeps what it said when the
        // window was made.
        auto* view = new SplashScreenView(m_defaults, m_splash, m_hotkeys, m_permissions, m_hasSystemTray());
        connect(view, &SplashScreenView::dismissRequested, this, &SplashScreenWindowManager::dismiss);
        m_window = std::make_unique<SplashScreenWindow>(view);
        new AppearanceBinder(m_defaults, m_window.get());
        // The permission card comes and goes with the permission: the window fits what is left, where
        // the user may have dragged it.
        connect(&m_permissions, &PermissionManager::hasAccessibilityPermissionChanged, m_window.get(), [this] {
            // A hidden window is not refitted; the next show places it again in any case.
            if (m_window->isVisible())
                refit();
        });
    }
    return *m_window;
}

void SplashScreenWindowManager::show() {
    SplashScreenWindow& window = makeWindow();
    m_dock.setActivationPolicy(ActivationPolicy::Regular);
    // The main window comes forward on a later turn; the onboarding then goes back in front of it.
    connect(
        &m_focus, &MainWindowFocusManager::windowFocused, &window,
        [&window] {
            // If the onboarding was dismissed before the main window came forward, it stays
            // hidden. The connection fires once and is then removed.
            if (!window.isVisible())
                return;
            window.raise();
            window.activateWindow();
        },
        Qt::SingleShotConnection);
    m_focus.requestFocus();
    // Without a primary screen the window is not shown, although the activation policy and focus
    // request above have already taken effect.
    if (!place())
        return;
    window.setTranslucencyAvailable(WindowTranslucency::isAvailable());
    // Opacity 0 before showing keeps the first frame from appearing fully opaque; fadeIn then
    // starts from 0 because it reads windowOpacity().
    window.setWindowOpacity(0.0);
    window.show();
    window.raise();
    window.activateWindow();
    // The fade begins on a later turn of the event loop, after the show has been processed.
    QTimer::singleShot(0, &window, [&window] { window.fadeIn(); });
}

QSize SplashScreenWindowManager::cardSize() const {
    m_window->ensurePolished();
    // Polishing first lets the style's fonts apply before the view measures itself. A content
    // height of 700 gives 600×700; 1000 gives 600×850.
    return {cardWidth, std::min(cardHeight, m_window->view()->fittingHeight(cardWidth))};
}

bool SplashScreenWindowManager::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    m_window->setGeometry(splashScreenFrame(screen->availableGeometry(), cardSize(), SplashScreenWindow::shadowMargin));
    return true;
}

void SplashScreenWindowManager::refit() {
    // Unlike place(), this uses the screen the window is on, not the primary one.
    const QScreen* screen = m_window->screen();
    if (!screen)
        return;
    m_window->setGeometry(refittedSplashScreenFrame(screen->availableGeometry(), m_window->geometry(), cardSize(),
                                                    SplashScreenWindow::shadowMargin));
}

void SplashScreenWindowManager::dismiss() {
    // Does nothing before the first show or once hidden. A second call during a fade-out restarts
    // the fade from the current opacity, and only one callback remains.
    if (!m_window || !m_window->isVisible())
        return;
    m_window->fadeOut([this] {
        m_window->close();
        // The timer is tied to this manager, so it is dropped if the manager goes away first.
        QTimer::singleShot(dockCheckDelayMs, this, &SplashScreenWindowManager::hideDockIconUnlessMainWindowIsOpen);
    });
}

void SplashScreenWindowManager::hideDockIconUnlessMainWindowIsOpen() {
    // Any visible top-level widget named "main" keeps the icon.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("main") && window->isVisible())
            return;
    }
    m_dock.setActivationPolicy(ActivationPolicy::Accessory);
}
