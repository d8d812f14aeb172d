/*
 * Creates the X11 focus reports when X11Session has a live connection; elsewhere returns nullptr.
 */
#include "platform/KeyboardFocusReports.h"

#include "platform/x11/X11KeyboardFocusReports.h"
#include "platform/x11/X11Session.h"

std::unique_ptr<KeyboardFocusReports> KeyboardFocusReports::forThisSession(QObject* parent) {
    if (X11Session::liveConnection())
        return std::make_unique<X11KeyboardFocusReports>(parent);
    return nullptr;
}
