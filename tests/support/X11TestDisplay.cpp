/*
 * Test helpers that each open their own xcb connection, so the X server sees them as clients apart
 * from the application under test. X11TestDisplay makes blocking round-trip queries (focus, map
 * state, stacking by top level, selection owners). Its mark wait writes a root property and
 * watches for it in the application's native event stream. OtherProgramWindow and TestTrayHost act
 * as foreign clients built on an X11TestDisplay. TestWindowManager spawns the window manager named
 * in the environment and waits until it frames a probe window. FocusInLog and the mark wait
 * dereference QCoreApplication::instance(), so they need the application to exist.
 */
#include "X11TestDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// xcb hands each reply over in memory the caller must release with free(); Reply does that when it
// goes out of scope.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Asks `condition` again every few milliseconds, for at most `timeoutMs`. For the moments when no
// event loop runs (before the application exists) or none may run (another client's view).
template <typename Condition> bool pollFor(Condition condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition is checked once more before giving up, so a sleep of 5 ms makes roughly
        // 2000 checks in the default 10000 ms.
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Source indication sent as the first data word of the _NET_ACTIVE_WINDOW message in activate().
constexpr quint32 netActiveWindowFromPager = 2;

} // namespace

// xcb_connect reads DISPLAY and returns a connection object even on failure, so isValid() is
// checked before using the setup. m_root comes from the first screen and stays 0 on failure.
X11TestDisplay::X11TestDisplay()
    : m_connection(xcb_connect(nullptr, nullptr)) {
    if (isValid())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11TestDisplay::~X11TestDisplay() {
    // Closing the connection also lets the server destroy the windows this client still owns.
    xcb_disconnect(m_connection);
}

bool X11TestDisplay::isValid() const {
    return m_connection && !xcb_connection_has_error(m_connection);
}

xcb_atom_t X11TestDisplay::atom(const char* name) const {
    // only_if_exists is 0, so an unknown name is created rather than answered with none.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t X11TestDisplay::focusWindow() const {
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
}

bool X11TestDisplay::isViewable(xcb_window_t window) const {
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means mapped with every ancestor mapped; a failed query (for example a destroyed
    // window) reads as not viewable.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Walks up the parents until one is the root. Example: a client window reparented into frame F,
// whose parent is the root, yields F after two queries. The root itself, or a failed query, yields
// none.
xcb_window_t X11TestDisplay::topLevelOf(xcb_window_t window) const {
    while (window != XCB_WINDOW_NONE) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

bool X11TestDisplay::isStackedAbove(xcb_window_t upper, xcb_window_t lower) const {
    const xcb_window_t upperTop = topLevelOf(upper);
    const xcb_window_t lowerTop = topLevelOf(lower);
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    // An unknown window, or a failed query on either side, answers false rather than a guess.
    if (!tree || upperTop == XCB_WINDOW_NONE || lowerTop == XCB_WINDOW_NONE)
        return false;
    // The root's children come bottom first.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int upperIndex = -1;
    int lowerIndex = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (children[i] == upperTop)
            upperIndex = i;
        if (children[i] == lowerTop)
            lowerIndex = i;
    }
    // The comparison is strict: two windows in the same top level, and so at the same index, are
    // never above each other.
    return upperIndex >= 0 && lowerIndex >= 0 && upperIndex > lowerIndex;
}

xcb_window_t X11TestDisplay::selectionOwner(const char* selection) const {
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

bool X11TestDisplay::hasWindowManager() const {
    // A window manager owns the selection WM_S<screen> while it manages that screen.
    return selectionOwner("WM_S0") != XCB_WINDOW_NONE;
}

bool X11TestDisplay::waitUntilApplicationHasReadAllEvents() {
    struct MarkWatch : QAbstractNativeEventFilter {
        xcb_window_t root;
        xcb_atom_t mark;
        bool seen = false;
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
            auto* event = static_cast<xcb_generic_event_t*>(message);
            // The high bit of response_type marks an event sent with SendEvent; masking it treats
            // both kinds alike.
            if (eventType == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                // Once set, seen stays true, even if later events pass through the filter.
                seen = seen || (change->window == root && change->atom == mark);
            }
            return false;
        }
    } watch;
    watch.root = m_root;
    watch.mark = atom("_CORVANTHINE_TEST_MARK");
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    // A new value on each call, so every call writes its own mark.
    ++m_marks;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, watch.mark, XCB_ATOM_CARDINAL, 32, 1, &m_marks);
    xcb_flush(m_connection);
    // qWaitFor runs the event loop, so Qt reads the connection and passes each event through the
    // filter, for up to 15 s.
    const bool seen = QTest::qWaitFor([&] { return watch.seen; }, 15000);
    // The filter lives on the stack and must be removed before it goes out of scope.
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    QCoreApplication::processEvents();
    return seen;
}

OtherProgramWindow::OtherProgramWindow(const QRect& geometry) {
    // On failure m_window stays 0, which the destructor and id() expose.
    if (!m_display.isValid())
        return;
    xcb_connection_t* connection = m_display.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_window = xcb_generate_id(connection);
    const quint32 background = screen->white_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, qint16(geometry.x()),
                      qint16(geometry.y()), quint16(geometry.width()), quint16(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    xcb_map_window(connection, m_window);
    xcb_flush(connection);
    // A window manager maps it once it has framed it.
    pollFor([this] { return m_display.isViewable(m_window); });
}

OtherProgramWindow::~OtherProgramWindow() {
    if (m_window != 0)
        xcb_destroy_window(m_display.connection(), m_window);
    xcb_flush(m_display.connection());
}

void OtherProgramWindow::activate() {
    xcb_connection_t* connection = m_display.connection();
    // Under a window manager the request goes to the root with the substructure masks, so the
    // manager receives it. On a bare server the window is raised and focused directly.
    if (m_display.hasWindowManager()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_display.atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = netActiveWindowFromPager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, m_display.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        const quint32 above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // If this window goes away, focus reverts to PointerRoot.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

TestTrayHost::TestTrayHost() {
    if (!m_display.isValid())
        return;
    xcb_connection_t* connection = m_display.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_window = xcb_generate_id(connection);
    // A 1×1 window at (-1,-1) only serves as the selection owner.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t selection = m_display.atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(connection, m_window, selection, XCB_CURRENT_TIME);
    // Tray hosts announce themselves to the clients already running.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = screen->root;
    message.type = m_display.atom("MANAGER");
    // The data carries the timestamp, the selection atom and the new owner, in that order.
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = selection;
    message.data.data32[2] = m_window;
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

TestTrayHost::~TestTrayHost() {
    if (m_window != 0)
        xcb_destroy_window(m_display.connection(), m_window);
    xcb_flush(m_display.connection());
}

bool TestTrayHost::isRunning() const {
    // False as soon as another client takes the tray selection, even while this window exists.
    return m_window != 0 && m_display.selectionOwner("_NET_SYSTEM_TRAY_S0") == m_window;
}

FocusInLog::FocusInLog() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusInLog::~FocusInLog() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FocusInLog::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_FOCUS_IN)
        return false;
    auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
    // NotifyPointer reports go to the window under the pointer while focus is PointerRoot; they do
    // not mean focus moved, so they are neither counted nor recorded.
    if (focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
        ++m_count;
        m_lastWindow = focus->event;
    }
    // Returning false lets Qt handle every event as usual.
    return false;
}

TestWindowManager::TestWindowManager()
    : m_name(qEnvironmentVariable("CORVANTHINE_TEST_WINDOW_MANAGER")) {
    // With no variable set, nothing runs and error() stays empty.
    if (m_name.isEmpty())
        return;
    X11TestDisplay display;
    if (!display.isValid()) {
        m_error = QStringLiteral("No X server to run %1 on").arg(m_name);
        return;
    }
    if (display.hasWindowManager()) {
        m_error = QStringLiteral("Another window manager already runs on this display");
        return;
    }
    // The name may carry options ("openbox --debug").
    QList<QByteArray> words = m_name.toLocal8Bit().split(' ');
    words.removeAll(QByteArray());
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // posix_spawnp searches PATH for the first word and passes the test's environment on.
    if (posix_spawnp(&m_process, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0) {
        m_process = 0;
        m_error = QStringLiteral("Cannot start %1: is it installed? (./dev test installs it)").arg(m_name);
        return;
    }
    // Ready once it frames a window that is mapped, which Qt's windows need. A request to map made
    // while it is still starting may be dropped, so the probe asks again until it is framed.
    xcb_connection_t* connection = display.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // Each poll first reaps a child that has already exited, which ends the wait. Readiness means
    // WM_S0 is owned and the probe has been reparented, so topLevelOf no longer returns it.
    // Otherwise the map request is sent again.
    const bool ready = pollFor([&] {
        int status = 0;
        if (waitpid(m_process, &status, WNOHANG) == m_process) {
            m_process = 0;
            return true;
        }
        if (display.hasWindowManager() && display.topLevelOf(probe) != probe)
            return true;
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        return false;
    });
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    // m_process is 0 only if the child was reaped, which tells an early exit from a timeout.
    if (m_process == 0)
        m_error = QStringLiteral("%1 ended at once").arg(m_name);
    else if (!ready)
        m_error = QStringLiteral("%1 did not take over the display").arg(m_name);
}

TestWindowManager::~TestWindowManager() {
    if (m_process == 0)
        return;
    // waitpid blocks until the process has ended, so the child is reaped before the screen check.
    kill(m_process, SIGTERM);
    int status = 0;
    waitpid(m_process, &status, 0);
    // The next test may want a bare server: wait until the screen is free again.
    X11TestDisplay display;
    pollFor([&] { return !display.isValid() || !display.hasWindowManager(); });
}
