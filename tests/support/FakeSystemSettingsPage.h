#pragma once

#include "platform/SystemSettingsPage.h"

// A settings page that opens, or has nothing to open, as the test decides; counts the attempts.
class FakeSystemSettingsPage : public SystemSettingsPage {
public:
    OpenResult open() override {
        ++openCount;
        if (available)
            return {true, {}};
        return {false, QStringLiteral("No settings page in this test")};
    }

    bool available = true;
    int openCount = 0;
};
