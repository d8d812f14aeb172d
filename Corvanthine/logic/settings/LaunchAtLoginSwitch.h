#pragma once

#include "logic/settings/StatusMessage.h"

#include <QObject>
#include <optional>

class LoginItemService;

// The state of the launch-at-login switch: its position, the message of the last change and whether
// a change is being applied. Only a change made by the user registers or unregisters the application;
// a failed one puts the switch back where it was.
class LaunchAtLoginSwitch : public QObject {
    Q_OBJECT

public:
    static inline const QString enabledMessage = QStringLiteral("Corvanthine will start after you log in.");
    static inline const QString disabledMessage = QStringLiteral("Launch at login is disabled.");
    static inline const QString failurePrefix = QStringLiteral("Could not update login item: ");

    // Starts at the registration as it is now.
    explicit LaunchAtLoginSwitch(LoginItemService& service, QObject* parent = nullptr);

    bool launchAtLogin() const { return m_launchAtLogin; }
    bool isProcessing() const { return m_isProcessing; }
    const std::optional<StatusMessage>& feedbackMessage() const { return m_feedbackMessage; }

    // Moves the switch to the registration as it is now; registers nothing and keeps the message.
    void refreshStatus();
    // The user moved the switch to `enabled`. Ignored while a change is being applied.
    void userChanged(bool enabled);

Q_SIGNALS:
    // Any of the three values changed.
    void changed();

private:
    LoginItemService& m_service;
    bool m_launchAtLogin = false;
    bool m_isProcessing = false;
    std::optional<StatusMessage> m_feedbackMessage;
};
