/*
 * Mirrors the login-item service's registration in a switch; a user change moves the switch before
 * the service answers and rolls it back on error.
 */
#include "logic/settings/LaunchAtLoginSwitch.h"

#include "platform/LoginItemService.h"

LaunchAtLoginSwitch::LaunchAtLoginSwitch(LoginItemService& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_launchAtLogin(service.isEnabled()) {}

void LaunchAtLoginSwitch::refreshStatus() {
    const bool enabled = m_service.isEnabled();
    if (enabled == m_launchAtLogin)
        return;
    m_launchAtLogin = enabled;
    Q_EMIT changed();
}

void LaunchAtLoginSwitch::userChanged(bool enabled) {
    if (m_isProcessing)
        return;
    const bool previous = m_launchAtLogin;
    m_isProcessing = true;
    m_launchAtLogin = enabled;
    // Shows the new position and the busy state while setEnabled runs.
    Q_EMIT changed();

    if (const std::optional<QString> error = m_service.setEnabled(enabled)) {
        m_launchAtLogin = previous;
        m_feedbackMessage = StatusMessage{failurePrefix + *error, true};
    } else {
        m_feedbackMessage = StatusMessage{enabled ? enabledMessage : disabledMessage, false};
    }
    m_isProcessing = false;
    // This second signal carries the final position, the message and the cleared busy flag.
    Q_EMIT changed();
}
