#pragma once

#include "core/BottomOverlay.h"

class LinearButton;
class PermissionManager;
class SystemSettingsPage;

// The card at the bottom of the main window that says why the global shortcut is off while the
// permission manager's showPermissionAlert is up. It lies over whatever the window shows, centred
// 40 px above its bottom edge, slides in from that edge with a fade and leaves the same way. Only
// the card takes clicks; the rest of the window stays usable.
//
// "Open System Settings" asks for the permission and, 0.3 s later, opens the desktop's keyboard
// settings and has the permission manager check every second until the permission arrives (one
// shared check, however often the button is pressed). Where there is no settings page to open, the
// button says so. "Dismiss" hides the card only.
class PermissionBannerView : public BottomOverlay {
    Q_OBJECT

public:
    static constexpr int bottomMargin = 40;
    static constexpr int maximumWidth = 480;
    static constexpr int openSettingsDelayMs = 300;
    static constexpr int enterMilliseconds = 500;
    static constexpr int leaveMilliseconds = 400;

    PermissionBannerView(PermissionManager& permissions, SystemSettingsPage& settingsPage, QWidget* host);

    bool isHovered() const { return m_isHovered; }

    LinearButton* openSettingsButton() const { return m_openSettings; }
    LinearButton* dismissButton() const { return m_dismiss; }

protected:
    QSize overlaySize() const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openSystemSettings();
    void openSettingsAndPoll();

    PermissionManager& m_permissions;
    SystemSettingsPage& m_settingsPage;
    LinearButton* m_openSettings;
    LinearButton* m_dismiss;
    bool m_isHovered = false;
};
