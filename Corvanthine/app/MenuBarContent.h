#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class UpdateManager;
class UserDefaults;

// The application's menu when no window is open: quick access with the current global shortcut,
// the main window, the update check (disabled where there is no update feed) and quitting. The menu follows the
// shortcut settings and the updater's state as they change. What the items open is done by the owner, through the
// signals.
class MenuBarContent : public QObject {
    Q_OBJECT

public:
    // The global shortcut as shown to the user, from the stored "globalHotkeyModifiers" flags and
    // "globalHotkeyKeyCode" key code (macOS values, passed as stored).
    using ShortcutText = std::function<QString(qint64 modifiers, qint64 keyCode)>;

    MenuBarContent(UserDefaults& defaults, UpdateManager& updater, ShortcutText shortcutText,
                   QObject* parent = nullptr);
    ~MenuBarContent() override;

    QMenu* menu() const { return m_menu.get(); }

    // The shortcut text of the quick-access item, from the settings as they are now.
    QString hotkeyDisplayString() const;

Q_SIGNALS:
    void quickAccessRequested();
    void openMainWindowRequested();
    void quitRequested();

private:
    void updateQuickAccessItem();
    void updateUpdatesItem();

    UserDefaults& m_defaults;
    UpdateManager& m_updater;
    ShortcutText m_shortcutText;
    std::unique_ptr<QMenu> m_menu; // a top-level popup, so it has no parent widget
    QAction* m_quickAccess;
    QAction* m_openMainWindow;
    QAction* m_checkForUpdates;
    QAction* m_quit;
};
