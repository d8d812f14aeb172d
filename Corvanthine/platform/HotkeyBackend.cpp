/*
 * Picks the X11 key-grab backend when X11Session offers a connection for global grabs, else a
 * placeholder carrying its reason.
 */
#include "platform/HotkeyBackend.h"

#include "platform/UnsupportedHotkeyBackend.h"
#include "platform/x11/X11HotkeyBackend.h"
#include "platform/x11/X11Session.h"

std::unique_ptr<HotkeyBackend> createSystemHotkeyBackend(QObject* parent) {
    if (X11Session::globalGrabConnection())
        return std::make_unique<X11HotkeyBackend>(parent);
    return std::make_unique<UnsupportedHotkeyBackend>(X11Session::unavailableReason(), parent);
}
