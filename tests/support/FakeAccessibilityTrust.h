#pragma once

#include "platform/AccessibilityTrust.h"

// A session whose trust the test decides; counts the checks that asked to prompt the user.
class FakeAccessibilityTrust : public AccessibilityTrust {
public:
    bool isTrusted(bool prompt) override {
        if (prompt)
            ++promptCount;
        ++checkCount;
        return trusted;
    }

    bool trusted = false;
    int checkCount = 0;
    int promptCount = 0;
};
