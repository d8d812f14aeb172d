#pragma once

#include "ui/kit/BottomOverlay.h"

#include <QPointer>

class AccessibilityPermissionView;
class LinearButton;
class PermissionManager;

// The card at the bottom of the main window that says why the global shortcut is off while the
// permission manager's showPermissionAlert is up. It lies over whatever the window shows, centred
// 40 px above its bottom edge, slides in from that edge with a fade and leaves the same way. Only
// the card takes clicks; the rest of the window stays usable.
//
// No setting changes the session's answer while it lasts, so the card offers what helps: "Show Me
// How" opens the guide with the steps to an X11 session over the window, and "Dismiss" hides the card.
class PermissionBannerView : public BottomOverlay {
    Q_OBJECT

public:
    static constexpr int bottomMargin = 40;
    static constexpr int maximumWidth = 480;
    static constexpr int enterMilliseconds = 500;
    static constexpr int leaveMilliseconds = 400;

    PermissionBannerView(PermissionManager& permissions, QWidget* host);

    bool isHovered() const { return m_isHovered; }

    LinearButton* showHowButton() const { return m_showHow; }
    LinearButton* dismissButton() const { return m_dismiss; }
    // The guide while it is shown; null otherwise.
    AccessibilityPermissionView* guide() const;

protected:
    QSize overlaySize() const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showGuide();

    PermissionManager& m_permissions;
    LinearButton* m_showHow;
    LinearButton* m_dismiss;
    QPointer<AccessibilityPermissionView> m_guide;
    bool m_isHovered = false;
};
