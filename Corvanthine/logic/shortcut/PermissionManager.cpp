/*
 * Holds the accessibility result in two notifying properties. The launch check runs once, a second
 * after checkPermissionOnLaunch, and can only raise the banner; each activation runs
 * checkPermissionStatus, which can lower it and, when permission changes from missing to granted,
 * asks the hot-key manager to register. Every check passes false to isTrusted.
 */
#include "logic/shortcut/PermissionManager.h"

#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/shortcut/HotkeyManager.h"
#include "platform/AccessibilityTrust.h"

#include <QGuiApplication>
#include <QTimer>

PermissionManager::PermissionManager(AccessibilityTrust& trust, HotkeyManager& hotkeyManager, QObject* parent)
    : QObject(parent)
    , m_trust(trust)
    , m_hotkeyManager(hotkeyManager) {
    // Under a plain QCoreApplication the cast yields null and no activation checks are connected.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                appDidBecomeActive();
        });
    }
}

void PermissionManager::setShowPermissionAlert(bool show) {
    // Both setters emit only on a real change, so a repeated value sends no notification.
    if (m_showPermissionAlert == show)
        return;
    m_showPermissionAlert = show;
    Q_EMIT showPermissionAlertChanged(show);
}

void PermissionManager::setHasAccessibilityPermission(bool granted) {
    if (m_hasAccessibilityPermission == granted)
        return;
    m_hasAccessibilityPermission = granted;
    Q_EMIT hasAccessibilityPermissionChanged(granted);
}

void PermissionManager::appDidBecomeActive() {
    checkPermissionStatus();
}

void PermissionManager::checkPermissionStatus() {
    const bool trusted = m_trust.isTrusted(false);
    // Read before the setter overwrites it: a change from false to true registers the shortcut,
    // true to true does not.
    const bool wasGranted = m_hasAccessibilityPermission;
    setHasAccessibilityPermission(trusted);
    logPermission(QStringLiteral("Accessibility"), trusted);

    if (!trusted) {
        // The banner is never raised here; only the launch check raises it.
        Logger::permissions().notice(QStringLiteral("Permission not granted yet"));
        return;
    }
    Logger::permissions().info(QStringLiteral("Permission granted, hiding banner"));
    setShowPermissionAlert(false);
    if (!wasGranted)
        m_hotkeyManager.registerHotkeyIfPermitted();
}

void PermissionManager::checkPermissionOnLaunch() {
    if (m_hasCheckedOnLaunch)
        return;
    m_hasCheckedOnLaunch = true;
    // The timer is tied to this object, so the check is dropped if the manager goes first.
    QTimer::singleShot(launchCheckDelayMs, this, &PermissionManager::runLaunchCheck);
}

void PermissionManager::runLaunchCheck() {
    const bool trusted = m_trust.isTrusted(false);
    setHasAccessibilityPermission(trusted);
    if (!trusted)
        setShowPermissionAlert(true);
}

bool PermissionManager::recheckPermission() {
    setHasAccessibilityPermission(m_trust.isTrusted(false));
    return m_hasAccessibilityPermission;
}

bool PermissionManager::isTrustedNow() const {
    return m_trust.isTrusted(false);
}
