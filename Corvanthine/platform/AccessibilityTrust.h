#pragma once

// Whether the application may listen for its global shortcut while other programs have the focus.
// Other desktops ask the user for this; here it is a property of the session.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // With `prompt`, a desktop that has a permission dialog is asked to show it.
    virtual bool isTrusted(bool prompt) = 0;
};

// Trusted wherever the X11 key grab can work: the xcb platform with a live X connection.
// Wayland and offscreen sessions have no such grab and are never trusted; there is no dialog
// that could change that, so `prompt` shows nothing.
class SessionAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted(bool prompt) override;
};
