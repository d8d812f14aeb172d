#pragma once

#include <QString>
#include <sys/types.h>

// A session bus of its own with the desktop's accessibility bus on it, as a screen reader's session
// has, from construction until destruction. The application made after it (on the xcb platform) finds
// it, and counts accessibility as active (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) once Qt's bridge has
// reached it: only then does Qt hand accessibility events to an update handler (see
// AccessibilityEvents). Wait for QAccessible::isActive() before relying on it. Made before the
// application; what it starts runs in a process group of its own, which it ends.
class TestAccessibilityBus {
public:
    TestAccessibilityBus();
    ~TestAccessibilityBus();
    TestAccessibilityBus(const TestAccessibilityBus&) = delete;
    TestAccessibilityBus& operator=(const TestAccessibilityBus&) = delete;

    // Empty when the buses run, else why not.
    QString error() const { return m_error; }

private:
    QString m_error;
    pid_t m_group = 0;
};

// Like CORVANTHINE_X11_TEST_MAIN, on a session with an accessibility bus of its own.
#define CORVANTHINE_ACCESSIBILITY_TEST_MAIN(AppType, TestObject)                                                       \
    int main(int argc, char** argv) {                                                                                  \
        TestEnvironment environment;                                                                                   \
        TestAccessibilityBus bus;                                                                                      \
        if (!bus.error().isEmpty()) {                                                                                  \
            qCritical("%s", qPrintable(bus.error()));                                                                  \
            return 1;                                                                                                  \
        }                                                                                                              \
        AppType app(argc, argv);                                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
