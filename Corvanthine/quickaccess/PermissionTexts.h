#pragma once

#include <QString>

// The words of the permission banner and guide where the shortcut cannot work: global shortcuts
// come from the X11 key grab, which a Wayland desktop session does not allow, and the desktop's own
// keyboard settings are the place the "Open System Settings" buttons open.
namespace PermissionTexts {

inline QString bannerTitle() {
    return QStringLiteral("Enable global shortcuts");
}
inline QString bannerMessage() {
    return QStringLiteral("This desktop session blocks shortcuts from anywhere; an X11 session allows them");
}
inline QString openSettings() {
    return QStringLiteral("Open System Settings");
}
// On the "Open System Settings" buttons once opening found nothing to open.
inline QString noSettingsToOpen() {
    return QStringLiteral("No Settings App Found");
}

} // namespace PermissionTexts
