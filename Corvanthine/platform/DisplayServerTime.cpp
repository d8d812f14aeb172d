#include "platform/DisplayServerTime.h"

#include "platform/x11/X11Session.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Waits for the server's answer to a property change on the window: the event that carries the
// server's time. Qt takes the time from it after the filters have seen it, hence the extra turn.
class PropertyChangeWatch : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyChangeWatch(QWindow* window, xcb_atom_t property, std::function<void()> then)
        : QObject(window)
        , m_window(xcb_window_t(window->winId()))
        , m_property(property)
        , m_then(std::move(then)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyChangeWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if (m_answered || eventType != "xcb_generic_event_t" || (event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (change->window != m_window || change->atom != m_property)
            return false;
        m_answered = true;
        QTimer::singleShot(0, this, [this] {
            m_then();
            deleteLater();
        });
        return false;
    }

private:
    xcb_window_t m_window;
    xcb_atom_t m_property;
    std::function<void()> m_then;
    bool m_answered = false;
};

} // namespace

namespace DisplayServerTime {

void catchUp(QWindow* window, std::function<void()> then) {
    if (!window)
        return;
    xcb_connection_t* connection = X11Session::liveConnection();
    if (!connection) {
        QTimer::singleShot(0, window, std::move(then));
        return;
    }
    static const char name[] = "_CORVANTHINE_SERVER_TIME";
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t property = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (property == XCB_ATOM_NONE) {
        QTimer::singleShot(0, window, std::move(then));
        return;
    }
    // Owned by the window; it deletes itself once `then` has run.
    new PropertyChangeWatch(window, property, std::move(then));
    // Appending nothing changes nothing, yet the server still reports the change, with its time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), property, XCB_ATOM_INTEGER, 32,
                        0, nullptr);
    xcb_flush(connection);
}

} // namespace DisplayServerTime
