#include "app/CorvanthineApp.h"

#include "app/DataStoreErrorView.h"
#include "app/MainWindow.h"
#include "app/MenuBarContent.h"
#include "app/StoreNoticeBanner.h"
#include "logic/log/LogHelpers.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/PreferencesMigrationManager.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "logic/store/DataMigrationManager.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreHealth.h"
#include "platform/DisplayServerTime.h"
#include "platform/SingleInstance.h"
#include "ui/accessibility/KeyboardContextMenu.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/accessibility/ScreenReaderInterfaces.h"
#include "ui/desktop/TrayIcon.h"
#include "ui/kit/ToastOverlay.h"
#include "ui/library/ContentView.h"
#include "ui/library/PromptListView.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"
#include "ui/settings/SettingsView.h"
#include "ui/shortcut/PermissionBannerView.h"
#include "ui/updates/UpdateResultDialog.h"

#include <QApplication>
#include <QShortcut>
#include <QTimer>

void quitApplication() {
    QCoreApplication::quit();
}

// The members above are created in the start-up order: the delegate, the permission manager, the
// updater (which starts checking) and the onboarding manager. The rest of the sequence follows.
CorvanthineApp::CorvanthineApp(const QString& singleInstanceProblem)
    : m_appearance(m_defaults)
    , m_dock(m_activationPolicy)
    , m_delegate(m_dock, m_focus)
    , m_hotkeyBackend(createSystemHotkeyBackend())
    , m_hotkeys(m_defaults, *m_hotkeyBackend, m_accessibilityTrust)
    , m_permissions(m_accessibilityTrust, m_hotkeys)
    , m_updates(m_defaults)
    , m_splash(m_defaults)
    , m_singleInstanceProblem(singleInstanceProblem) {
    // Before the first window: every application built here is read the same way, a test's too.
    installScreenReaderInterfaces();
    logAppLaunch();
    PreferencesMigrationManager(m_defaults).migratePreferencesIfNeeded();

    m_applicationSupportFolder = DataMigrationManager::defaultApplicationSupportFolder();
    m_store = ApplicationStore::open(m_applicationSupportFolder, m_defaults);
    m_quickAccess = std::make_unique<QuickAccessWindowManager>(m_defaults, m_toasts);
    if (m_store.container) {
        m_library = std::make_unique<LivePromptIndex>(m_store.container->mainContext());
        m_quickAccess->setLibrary(m_library.get());
    }

    m_permissions.checkPermissionOnLaunch();
    QTimer::singleShot(0, this, [this] { m_dock.setActivationPolicy(ActivationPolicy::Accessory); });
    // The manager emits from the event loop already: the panel answers the press at once.
    connect(&m_hotkeys, &HotkeyManager::pressed, m_quickAccess.get(), &QuickAccessWindowManager::toggle);
    m_hotkeys.registerHotkeyIfPermitted();
    m_onboarding =
        std::make_unique<SplashScreenWindowManager>(m_defaults, m_splash, m_hotkeys, m_permissions, m_dock, m_focus,
                                                    [this] { return m_tray && m_tray->isAvailable(); });
    connect(&m_splash, &SplashScreenManager::showRequested, m_onboarding.get(), &SplashScreenWindowManager::show);
    QTimer::singleShot(100, &m_splash, [this] { m_splash.showSplashIfNeeded(); });

    connect(&m_updates, &UpdateManager::checkFinished, this, &CorvanthineApp::presentUpdateResult);
    KeyboardContextMenu::install();
    KeyboardFocusInSight::install();
    buildMainWindow();
    buildTrayMenu();
}

CorvanthineApp::~CorvanthineApp() {
    m_hotkeys.unregisterHotkey();
}

void CorvanthineApp::buildMainWindow() {
    m_mainWindow = std::make_unique<MainWindow>();
    if (m_store.container) {
        ModelContext& context = m_store.container->mainContext();
        auto* promptList = new PromptListView(*m_library, m_defaults, m_toasts);
        promptList->setAnalysisManager(&m_analysis);
        const SettingsServices settings{m_defaults,    m_updates,   context,      m_hotkeys,
                                        m_permissions, m_loginItem, m_backupTasks};
        auto* library = new ContentView(context, m_defaults, m_toasts, settings, promptList);
        connect(library, &ContentView::searchTextChanged, promptList, &PromptListView::setSearchText);
        connect(library, &ContentView::selectedTagChanged, promptList, &PromptListView::setSelectedTagId);
        promptList->setSelectedTagId(library->selectedTagId());
        library->setObjectName(QStringLiteral("library"));
        m_mainWindow->setContent(library);
        // Found damaged while the library is shown, or opened read-only: it stays, with a notice over it.
        StoreHealth& health = m_store.container->database().health();
        const QString storeFolder = ApplicationStore::storeFolder(m_applicationSupportFolder);
        const auto showDamage = [this, &health, storeFolder] {
            m_mainWindow->setBanner(StoreNoticeBanner::damaged(*health.damage(), storeFolder));
        };
        connect(&health, &StoreHealth::damaged, m_mainWindow.get(), showDamage);
        if (health.isDamaged())
            showDamage();
        else if (health.readOnlyReason())
            m_mainWindow->setBanner(StoreNoticeBanner::readOnly(*health.readOnlyReason(), storeFolder));
    } else if (m_store.error) {
        QString description = m_store.error->description;
        if (m_store.storeInUse && !m_singleInstanceProblem.isEmpty()) {
            // The running one could not be asked to show its window: say what stands in the way.
            QString problem = m_singleInstanceProblem;
            if (!problem.endsWith(QLatin1Char('.')))
                problem += QLatin1Char('.');
            description += QStringLiteral(" This start could not reach it: %1").arg(problem);
            const QString socketPath = SingleInstance::defaultServerPath();
            if (!socketPath.isEmpty())
                description += QStringLiteral(" Remove “%1”, then quit the running Corvanthine and start it again.")
                                   .arg(socketPath);
        }
        auto* errorView = new DataStoreErrorView(description, m_store.error->details(),
                                                 ApplicationStore::storeFolder(m_applicationSupportFolder));
        connect(errorView, &DataStoreErrorView::quitRequested, this, &quitApplication);
        m_mainWindow->setContent(errorView);
    }
    new ToastOverlay(m_toasts, m_mainWindow.get());
    new PermissionBannerView(m_permissions, m_mainWindow.get());
    // The tray's "Quit Corvanthine" from the keyboard, also where the desktop has no tray to offer it.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), m_mainWindow.get());
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, &quitApplication);

    connect(m_mainWindow.get(), &MainWindow::appeared, this, [this] {
        m_dock.setActivationPolicy(ActivationPolicy::Regular);
        m_focus.requestFocus();
        // Only the library reports its window to the focus manager; the error screen does not.
        if (m_store.container)
            m_focus.attach(m_mainWindow.get());
        // The search index is built once the window is up, a slice at a time, so neither the window
        // nor a press of the shortcut waits for it.
        if (m_library)
            QTimer::singleShot(0, m_library.get(), [this] { m_library->prepareInBackground(); });
    });
    connect(m_mainWindow.get(), &MainWindow::disappeared, this, [this] {
        m_dock.setActivationPolicy(ActivationPolicy::Accessory);
        m_focus.detach();
    });
}

void CorvanthineApp::buildTrayMenu() {
    m_menu = std::make_unique<MenuBarContent>(m_defaults, m_updates, [this](qint64, qint64) {
        // The same reading of the two settings as the shortcut that is registered.
        const StoredShortcut shortcut = readStoredShortcut(m_defaults);
        return shortcutText(shortcut.modifierFlags, shortcut.keyCode);
    });
    connect(m_menu.get(), &MenuBarContent::quickAccessRequested, m_quickAccess.get(),
            &QuickAccessWindowManager::toggle);
    connect(m_menu.get(), &MenuBarContent::openMainWindowRequested, this, &CorvanthineApp::openMainWindow);
    connect(m_menu.get(), &MenuBarContent::quitRequested, this, &quitApplication);
    m_tray = std::make_unique<TrayIcon>(m_menu->menu());
    m_tray->show();
}

void CorvanthineApp::showMainWindow() {
    m_mainWindow->show();
}

void CorvanthineApp::openMainWindow() {
    m_dock.setActivationPolicy(ActivationPolicy::Regular);
    m_focus.requestFocus();
    if (m_mainWindow->isMinimized())
        m_mainWindow->showNormal();
    m_mainWindow->show();
    QTimer::singleShot(100, this, &CorvanthineApp::bringMainWindowForward);
}

void CorvanthineApp::bringMainWindowForward() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("main")) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

void CorvanthineApp::reopen() {
    // The delegate leaves a reopen alone while a window of the application is on screen (the tray's
    // icon window counts too); the desktop's own handling that follows brings the application
    // forward, which here means its main window, shown, raised and with the keyboard.
    if (!m_delegate.handleReopen())
        return;
    if (m_mainWindow->isMinimized())
        m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->show();
    m_mainWindow->raise();
    // The request came through the single-instance socket, not as an event of the window system.
    DisplayServerTime::catchUp(m_mainWindow->windowHandle(), [this] {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    });
}

void CorvanthineApp::presentUpdateResult(const UpdateCheckResult& result, bool userInitiated) {
    // Automatic checks stay quiet unless they found something.
    if (!userInitiated && result.outcome != UpdateCheckResult::Outcome::UpdateAvailable)
        return;
    auto* dialog = new UpdateResultDialog(result);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
