#include "platform/x11/X11KeyboardFocusReports.h"

#include <QCoreApplication>
#include <xcb/xcb.h>

X11KeyboardFocusReports::X11KeyboardFocusReports(QObject* parent)
    : KeyboardFocusReports(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyboardFocusReports::~X11KeyboardFocusReports() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool X11KeyboardFocusReports::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
        return false;
    // The server only reports focus changes of windows that asked for them: the application's own.
    auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
    // "Pointer" events only say that the pointer is over the window while the focus is elsewhere;
    // an "Inferior" loss moves the focus into a window inside this one. Qt takes them the same way.
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
        (type == XCB_FOCUS_OUT && focus->detail == XCB_NOTIFY_DETAIL_INFERIOR))
        return false;
    // A move between two windows of the application is reported as a loss followed by a gain.
    m_focusedWindow = type == XCB_FOCUS_IN ? WId(focus->event) : 0;
    if (m_focusedWindow != 0)
        Q_EMIT windowFocused(m_focusedWindow);
    return false;
}
