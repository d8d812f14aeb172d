#include "HotkeyBackend.h"

#include "UnsupportedHotkeyBackend.h"
#include "X11HotkeyBackend.h"
#include "X11Session.h"

std::unique_ptr<HotkeyBackend> createSystemHotkeyBackend(QObject* parent) {
    if (X11Session::globalGrabConnection())
        return std::make_unique<X11HotkeyBackend>(parent);
    return std::make_unique<UnsupportedHotkeyBackend>(X11Session::unavailableReason(), parent);
}
