/*
 * Builds the X11 key redirect on X11Session's live connection when there is one; otherwise returns
 * nullptr, meaning no redirect.
 */
#include "platform/KeysForWaitingWindow.h"

#include "platform/x11/X11KeysForWaitingWindow.h"
#include "platform/x11/X11Session.h"

std::unique_ptr<KeysForWaitingWindow> KeysForWaitingWindow::forThisSession(WId window) {
    if (xcb_connection_t* connection = X11Session::liveConnection())
        return std::make_unique<X11KeysForWaitingWindow>(connection, window);
    return nullptr;
}
