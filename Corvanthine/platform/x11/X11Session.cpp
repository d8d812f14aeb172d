/*
 * Tells whether global key grabs can work on X. liveConnection returns Qt's own xcb connection,
 * but only on the xcb platform and while the connection reports no error. globalGrabConnection
 * also turns that connection away in a Wayland session. unavailableReason puts into words why no
 * connection is usable. Each call reads the application and the environment afresh, with no state
 * kept between calls.
 */
#include "platform/x11/X11Session.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace X11Session {

xcb_connection_t* liveConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // A connection that has failed gives nullptr here, so callers handle it the same way as having
    // no X at all.
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    return connection;
}

bool isWaylandSession() {
    // Either test alone is enough, and the session type is compared case-insensitively, so
    // "Wayland" counts too.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

xcb_connection_t* globalGrabConnection() {
    return isWaylandSession() ? nullptr : liveConnection();
}

QString unavailableReason() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("Global shortcuts need a graphical session");
    const QString platform = QGuiApplication::platformName();
    // Wayland is tested before "xcb", so an Xwayland session, whose platform is xcb, gets the
    // Wayland reason instead of the lost-connection one.
    if (isWaylandSession() || platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland sessions do not let programs grab a global shortcut");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("The connection to the X server is lost");
    return QStringLiteral("Global shortcuts need an X11 session; this one runs on \"%1\"").arg(platform);
}

} // namespace X11Session
