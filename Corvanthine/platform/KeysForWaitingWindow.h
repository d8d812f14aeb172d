#pragma once

#include <memory>
#include <qwindowdefs.h>

// The keys the window system sends to the application's other windows while one window waits for the
// window manager to give it the keyboard. A window-modal window blocks the windows under it, and Qt drops
// the keys sent to a blocked window before any event filter sees them; these are held here instead, and
// once the waiting window has the keyboard they are sent on to it in the order typed, ahead of the keys
// typed after. Then the redirect ends by itself.
class KeysForWaitingWindow {
public:
    virtual ~KeysForWaitingWindow() = default;

    // A redirect to `window` (a native window of this application, already created) from now on, until it is
    // destroyed; nullptr where key events cannot be read before Qt acts on them (they are read on X11 only).
    static std::unique_ptr<KeysForWaitingWindow> forThisSession(WId window);
};
