#pragma once

#include <QObject>

class AccessibilityTrust;
class HotkeyManager;

// The application's view of the permission the global shortcut needs: checked shortly after launch
// and whenever the application becomes active. Raises the permission banner when the
// launch check finds it missing, and registers the shortcut when a check finds it newly granted.
class PermissionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showPermissionAlert READ showPermissionAlert WRITE setShowPermissionAlert NOTIFY
                   showPermissionAlertChanged)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission WRITE setHasAccessibilityPermission
                   NOTIFY hasAccessibilityPermissionChanged)

public:
    static constexpr int launchCheckDelayMs = 1000;

    PermissionManager(AccessibilityTrust& trust, HotkeyManager& hotkeyManager, QObject* parent = nullptr);

    bool showPermissionAlert() const { return m_showPermissionAlert; }
    void setShowPermissionAlert(bool show);
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    void setHasAccessibilityPermission(bool granted);

    void checkPermissionStatus();
    // Only the first call of the run has an effect.
    void checkPermissionOnLaunch();

    // A check without prompt that only publishes its result in hasAccessibilityPermission: no log
    // line, no banner, no shortcut registration. Returns the published value.
    bool recheckPermission();
    // A check without prompt that changes nothing.
    bool isTrustedNow() const;

Q_SIGNALS:
    void showPermissionAlertChanged(bool show);
    void hasAccessibilityPermissionChanged(bool granted);

private:
    void appDidBecomeActive();
    void runLaunchCheck();

    AccessibilityTrust& m_trust;
    HotkeyManager& m_hotkeyManager;
    bool m_showPermissionAlert = false;
    bool m_hasAccessibilityPermission = false;
    bool m_hasCheckedOnLaunch = false;
};
