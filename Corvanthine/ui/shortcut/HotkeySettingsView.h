#pragma once

#include <QPointer>
#include <QWidget>

class AccessibilityPermissionView;
class HotkeyManager;
class HotkeyRecorder;
class HotkeyRecorderView;
class PermissionManager;
class ShortcutRecording;
class UserDefaults;

// The shortcut pane of the settings sheet: "Global Hotkey", the recorder of the global shortcut, and,
// while the shortcut cannot work, a notice that says why, whose "Show Me How" opens the permission guide.
// A recorded shortcut is stored at once and registered again from the settings 0.1 s later; it is
// also registered at once when the pane found the permission granted when it was shown (the notice
// and that copy are checked only then). Hiding the pane ends a recording, which gives the stored
// shortcut back its registration.
class HotkeySettingsView : public QWidget {
    Q_OBJECT

public:
    HotkeySettingsView(UserDefaults& defaults, HotkeyManager& hotkeys, PermissionManager& permissions,
                       QWidget* parent = nullptr);
    ~HotkeySettingsView() override;

    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    HotkeyRecorder& recorder() const;
    HotkeyRecorderView* recorderView() const { return m_recorderView; }
    QWidget* permissionNotice() const { return m_notice; }
    // The permission guide while it is shown; null otherwise.
    AccessibilityPermissionView* permissionGuide() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkAccessibilityPermission();
    void showShortcut();
    void presentPermissionGuide();

    UserDefaults& m_defaults;
    PermissionManager& m_permissions;
    ShortcutRecording* m_recording;
    HotkeyRecorderView* m_recorderView;
    QWidget* m_notice;
    QPointer<AccessibilityPermissionView> m_guide;
    bool m_hasAccessibilityPermission = false;
};
