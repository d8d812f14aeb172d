#pragma once

#include <QString>

struct xcb_connection_t;

// Whether the application runs on an X server it can grab keys on.
namespace X11Session {

// Qt's own connection to the X server, when the application runs on the xcb platform and the
// connection is alive; nullptr otherwise.
xcb_connection_t* liveConnection();

// Why there is no usable X connection, in words for the log.
QString unavailableReason();

} // namespace X11Session
