#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QString>
#include <sys/types.h>
#include <xcb/xcb.h>

// The X server as another client sees it: where the keyboard focus is, which windows are on screen
// and in what order, who owns a selection. The x11 tests wait on these answers, never on time.
class X11TestDisplay {
public:
    X11TestDisplay();
    ~X11TestDisplay();
    X11TestDisplay(const X11TestDisplay&) = delete;
    X11TestDisplay& operator=(const X11TestDisplay&) = delete;

    bool isValid() const;
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;

    // The window that has the keyboard focus (or the root, or none).
    xcb_window_t focusWindow() const;
    bool isViewable(xcb_window_t window) const;
    // The child of the root that holds `window`: the window itself on a bare server, the frame a
    // window manager put it in otherwise.
    xcb_window_t topLevelOf(xcb_window_t window) const;
    // Whether `upper` is stacked above `lower`, each by its top level.
    bool isStackedAbove(xcb_window_t upper, xcb_window_t lower) const;
    xcb_window_t selectionOwner(const char* selection) const;
    // A window manager manages the screen.
    bool hasWindowManager() const;

    // Returns once the application has read every event the X server sent it before the call, and
    // its event loop has run once more: a property change on the root, made now, reaches the
    // application after all of them. False when it never arrives.
    bool waitUntilApplicationHasReadAllEvents();

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    quint32 m_marks = 0;
};

// A window of another program. It asks to be raised and given the keyboard focus the way a click
// on it would: through the window manager where one runs, else from the server itself.
class OtherProgramWindow {
public:
    explicit OtherProgramWindow(const QRect& geometry = QRect(0, 0, 200, 200));
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    xcb_window_t id() const { return m_window; }
    void activate();

private:
    X11TestDisplay m_display;
    xcb_window_t m_window = 0;
};

// A system tray that takes no icons in: it owns the tray selection, so programs see a tray and
// show their icon windows, and leaves those windows where they are.
class TestTrayHost {
public:
    TestTrayHost();
    ~TestTrayHost();
    TestTrayHost(const TestTrayHost&) = delete;
    TestTrayHost& operator=(const TestTrayHost&) = delete;

    bool isRunning() const;

private:
    X11TestDisplay m_display;
    xcb_window_t m_window = 0;
};

// The X server's FocusIn reports, as the application reads them. Qt passes a focus change on to
// the application some time after reading it; once a report has been read, and the event loop has
// run once more, the application has heard of everything the server said before it.
class FocusInLog : public QAbstractNativeEventFilter {
public:
    FocusInLog();
    ~FocusInLog() override;

    int count() const { return m_count; }
    // The window of the latest report.
    quintptr lastWindow() const { return m_lastWindow; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int m_count = 0;
    quintptr m_lastWindow = 0;
};

// The window manager that CORVANTHINE_TEST_WINDOW_MANAGER names (the x11 tests run once on a bare
// server and once under openbox), running from construction until destruction; nothing when the
// variable is not set. Made before the application, so Qt finds the window manager at start.
class TestWindowManager {
public:
    TestWindowManager();
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    // Empty when the window manager runs (or none was asked for), else why not.
    QString error() const { return m_error; }
    QString name() const { return m_name; }

private:
    QString m_name;
    QString m_error;
    pid_t m_process = 0;
};

// Like CORVANTHINE_TEST_MAIN_WITH, with the window manager of the run started first.
#define CORVANTHINE_X11_TEST_MAIN(AppType, TestObject)                                                                 \
    int main(int argc, char** argv) {                                                                                  \
        TestEnvironment environment;                                                                                   \
        TestWindowManager windowManager;                                                                               \
        if (!windowManager.error().isEmpty()) {                                                                        \
            qCritical("%s", qPrintable(windowManager.error()));                                                        \
            return 1;                                                                                                  \
        }                                                                                                              \
        AppType app(argc, argv);                                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
