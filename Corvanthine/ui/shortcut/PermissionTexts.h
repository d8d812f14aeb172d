#pragma once

#include <QString>
#include <QStringList>

// The words of the permission banner, the guide, the shortcut pane and the onboarding where the
// shortcut cannot work. Global shortcuts come from the X11 key grab, which a Wayland desktop session
// does not allow; nothing changes that while the session lasts, so what helps is another session.
namespace PermissionTexts {

inline QString bannerTitle() {
    return QStringLiteral("Enable global shortcuts");
}
inline QString bannerMessage() {
    return QStringLiteral("This desktop session blocks shortcuts from anywhere; an X11 session allows them");
}
// The title of the onboarding's card and of the guide while the shortcut cannot work.
inline QString sessionRequired() {
    return QStringLiteral("X11 Session Required");
}
// The shortcut pane's notice.
inline QString paneNotice() {
    return QStringLiteral("Global shortcuts need an X11 session");
}
// The button that opens the guide, on the banner, the pane's notice and the onboarding's card.
inline QString showHow() {
    return QStringLiteral("Show Me How");
}
// What the guide asks the user to do.
inline QStringList steps() {
    return {
        QStringLiteral("Log out of this desktop session"),
        QStringLiteral("At the login screen, choose an X11 session (its name often ends in \"on Xorg\" or \"X11\")"),
        QStringLiteral("Log in"),
        QStringLiteral("Start Corvanthine"),
    };
}

} // namespace PermissionTexts
