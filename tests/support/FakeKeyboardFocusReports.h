#pragma once

#include "platform/KeyboardFocusReports.h"

// Stands in for the display server's focus reports: report() says where the focus went.
class FakeKeyboardFocusReports : public KeyboardFocusReports {
    Q_OBJECT

public:
    using KeyboardFocusReports::KeyboardFocusReports;

    WId focusedWindow() const override { return m_focusedWindow; }

    // 0: the focus went to another program.
    void report(WId window) {
        m_focusedWindow = window;
        if (window != 0)
            Q_EMIT windowFocused(window);
    }

private:
    WId m_focusedWindow = 0;
};
