#pragma once

#include <QString>

struct xcb_connection_t;

// Whether the application runs on an X server it can grab keys on.
namespace X11Session {

// Qt's own connection to the X server, when the application runs on the xcb platform and the
// connection is alive; nullptr otherwise.
xcb_connection_t* liveConnection();

// A Wayland desktop session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland"), also when Qt
// itself runs on X11 through Xwayland: a root-window grab there only sees keys while an X11 window
// has the focus, so the session gives no global shortcut.
bool isWaylandSession();

// Qt's live X connection in a session where a key grab on the root window sees every key press:
// nullptr on Wayland desktops and wherever liveConnection() is nullptr.
xcb_connection_t* globalGrabConnection();

// Why there is no usable X connection, in words for the log.
QString unavailableReason();

} // namespace X11Session
