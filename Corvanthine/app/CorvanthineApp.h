#pragma once

#include "app/AppDelegate.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/backup/BackupTasks.h"
#include "logic/onboarding/SplashScreenManager.h"
#include "logic/settings/DockVisibilityController.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/PermissionManager.h"
#include "logic/store/ApplicationStore.h"
#include "logic/toasts/ToastManager.h"
#include "logic/updates/UpdateManager.h"
#include "platform/AccessibilityTrust.h"
#include "platform/ActivationPolicy.h"
#include "platform/HotkeyBackend.h"
#include "platform/XdgAutostartLoginItem.h"
#include "ui/accessibility/ToastAnnouncer.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/MainWindowFocusManager.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ContentView;
class LivePromptIndex;
class MainWindow;
class QuickAccessWindowManager;
class SplashScreenWindowManager;
class MenuBarContent;
class TrayIcon;

// Ends the application: the menu's quit item, Ctrl+Q in the main window and the store-error screen's "Quit".
void quitApplication();

// The composition root: creates the application's long-lived objects once, in the start-up order,
// opens the library, and wires the tray menu, the main window and the global shortcut.
class CorvanthineApp : public QObject {
    Q_OBJECT

public:
    // `singleInstanceProblem`: why this start could not make sure it is the only one (empty when it
    // could); shown when the library then turns out to be open in another process.
    explicit CorvanthineApp(const QString& singleInstanceProblem = {});
    ~CorvanthineApp() override;

    // The window "main" opens by itself at launch.
    void showMainWindow();
    // The tray menu's "Open Corvanthine".
    void openMainWindow();
    // Another start of the program asked this one to come back (a Dock click elsewhere): the main
    // window comes to the front with the keyboard, whatever state it was in.
    void reopen();

    MainWindow& mainWindow() { return *m_mainWindow; }
    QuickAccessWindowManager& quickAccess() { return *m_quickAccess; }
    SplashScreenWindowManager& onboarding() { return *m_onboarding; }
    ModelContainer* modelContainer() { return m_store.container.get(); }
    // The library's prompts and the search index that the prompt list and the quick-access panel
    // share; none without a store.
    LivePromptIndex* library() { return m_library.get(); }
    const std::optional<StoreError>& containerError() const { return m_store.error; }

private:
    void buildMainWindow();
    void buildTrayMenu();
    void bringMainWindowForward();
    void presentUpdateResult(const UpdateCheckResult& result, bool userInitiated);

    UserDefaults m_defaults;
    ApplicationAppearance m_appearance;
    DesktopActivationPolicy m_activationPolicy;
    DockVisibilityController m_dock;
    MainWindowFocusManager m_focus;
    AppDelegate m_delegate;
    std::unique_ptr<HotkeyBackend> m_hotkeyBackend;
    SessionAccessibilityTrust m_accessibilityTrust;
    HotkeyManager m_hotkeys;
    PermissionManager m_permissions;
    UpdateManager m_updates;
    SplashScreenManager m_splash;
    ToastManager m_toasts;
    ToastAnnouncer m_toastAnnouncer{m_toasts};
    XdgAutostartLoginItem m_loginItem;
    PromptAnalysisManager m_analysis{m_defaults, m_toasts};
    ApplicationStoreOutcome m_store;
    QString m_applicationSupportFolder;
    QString m_singleInstanceProblem;
    std::unique_ptr<LivePromptIndex> m_library;
    // After the store, so its work is stopped before the store closes.
    BackupTasks m_backupTasks;

    std::unique_ptr<QuickAccessWindowManager> m_quickAccess;
    std::unique_ptr<SplashScreenWindowManager> m_onboarding;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<MenuBarContent> m_menu;
    std::unique_ptr<TrayIcon> m_tray;
};
