#include "platform/x11/X11KeysForWaitingWindow.h"

#include <QCoreApplication>
#include <utility>

namespace {

constexpr quint8 sentBit = 0x80;

} // namespace

X11KeysForWaitingWindow::X11KeysForWaitingWindow(xcb_connection_t* connection, WId window)
    : m_connection(connection)
    , m_window(xcb_window_t(window)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeysForWaitingWindow::~X11KeysForWaitingWindow() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool X11KeysForWaitingWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_stage == Stage::Done || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~sentBit;
    const bool sent = event->response_type & sentBit;

    if (type == XCB_FOCUS_IN && m_stage == Stage::Holding) {
        auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        // "Pointer" events only say that the pointer is over the window while the focus is elsewhere.
        if (focus->event != m_window || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        // The server sends keys to the window from here on; those typed before came ahead of this report.
        m_stage = m_held.empty() ? Stage::Done : Stage::Resending;
        const std::vector<xcb_key_press_event_t> held = std::exchange(m_held, {});
        for (const xcb_key_press_event_t& key : held)
            resend(key);
        xcb_flush(m_connection);
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (m_stage == Stage::Holding) {
        if (key->event == m_window)
            return false;
        m_held.push_back(*key);
        return true;
    }
    // Resending: one of ours back, or a key typed meanwhile, which goes after them.
    if (sent && key->event == m_window) {
        if (--m_underway == 0)
            m_stage = Stage::Done;
        return false;
    }
    resend(*key);
    xcb_flush(m_connection);
    return true;
}

void X11KeysForWaitingWindow::resend(xcb_key_press_event_t key) {
    key.response_type &= ~sentBit;
    key.event = m_window;
    key.child = XCB_NONE;
    // With no event mask the server delivers it to the window's creator: this application.
    xcb_send_event(m_connection, false, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    ++m_underway;
}
