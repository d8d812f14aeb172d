#include "ui/onboarding/SplashScreenWindowManager.h"

#include "logic/onboarding/SplashScreenFrame.h"
#include "logic/settings/DockVisibilityController.h"
#include "platform/WindowTranslucency.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/MainWindowFocusManager.h"
#include "ui/onboarding/SplashScreenView.h"
#include "ui/onboarding/SplashScreenWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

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
        auto* view = new SplashScreenView(m_defaults, m_splash, m_hotkeys, m_permissions, m_hasSystemTray());
        connect(view, &SplashScreenView::dismissRequested, this, &SplashScreenWindowManager::dismiss);
        m_window = std::make_unique<SplashScreenWindow>(view);
        new AppearanceBinder(m_defaults, m_window.get());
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
            if (!window.isVisible())
                return;
            window.raise();
            window.activateWindow();
        },
        Qt::SingleShotConnection);
    m_focus.requestFocus();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;

    window.setGeometry(
        splashScreenFrame(screen->availableGeometry(), QSize(cardWidth, cardHeight), SplashScreenWindow::shadowMargin));
    window.setTranslucencyAvailable(WindowTranslucency::isAvailable());
    window.setWindowOpacity(0.0);
    window.show();
    window.raise();
    window.activateWindow();
    QTimer::singleShot(0, &window, [&window] { window.fadeIn(); });
}

void SplashScreenWindowManager::dismiss() {
    if (!m_window || !m_window->isVisible())
        return;
    m_window->fadeOut([this] {
        m_window->close();
        QTimer::singleShot(dockCheckDelayMs, this, &SplashScreenWindowManager::hideDockIconUnlessMainWindowIsOpen);
    });
}

void SplashScreenWindowManager::hideDockIconUnlessMainWindowIsOpen() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("main") && window->isVisible())
            return;
    }
    m_dock.setActivationPolicy(ActivationPolicy::Accessory);
}
