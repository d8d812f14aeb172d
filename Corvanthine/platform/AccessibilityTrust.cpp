#include "AccessibilityTrust.h"

#include "X11Session.h"

bool SessionAccessibilityTrust::isTrusted(bool /*prompt*/) {
    return X11Session::globalGrabConnection() != nullptr;
}
