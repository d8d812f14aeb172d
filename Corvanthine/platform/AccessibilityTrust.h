#pragma once

// Whether the application may listen for its global shortcut while other programs have the focus.
// Other desktops ask the user for this; here it is a property of the session.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // With `prompt`, a desktop that has a permission dialog is asked to show it.
    virtual bool isTrusted(bool prompt) = 0;
};

// Trusted wherever the X11 key grab can work: the xcb platform with a live X connection, outside a
// Wayland desktop (where Qt may run on X11 through Xwayland, but a grab only sees keys while an X11
// window has the focus). Offscreen sessions have no such grab either. There is no dialog that could
// change any of that, so `prompt` shows nothing and the answer holds for the whole session.
class SessionAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted(bool prompt) override;
};
