#pragma once

#include <QWidget>

class LaunchAtLoginSwitch;
class LoginItemService;
class StatusMessageRow;
class ToggleSwitch;

// The launch-at-login section: a switch that registers Corvanthine to start after login, and a
// message row with the outcome of the last change. Its truth is the registration itself, read
// again each time the section is shown.
class LaunchAtLoginSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit LaunchAtLoginSettingsView(LoginItemService& service, QWidget* parent = nullptr);

    LaunchAtLoginSwitch& model() const { return *m_model; }
    ToggleSwitch* toggle() const { return m_toggle; }
    StatusMessageRow* messageRow() const { return m_message; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showModel();

    LaunchAtLoginSwitch* m_model;
    ToggleSwitch* m_toggle;
    StatusMessageRow* m_message;
};
