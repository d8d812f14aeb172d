/*
 * Trust holds exactly when X11Session offers a global grab connection.
 */
#include "platform/AccessibilityTrust.h"

#include "platform/x11/X11Session.h"

bool SessionAccessibilityTrust::isTrusted(bool /*prompt*/) {
    return X11Session::globalGrabConnection() != nullptr;
}
