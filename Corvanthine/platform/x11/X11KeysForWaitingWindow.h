#pragma once

#include "platform/KeysForWaitingWindow.h"

#include <QAbstractNativeEventFilter>
#include <vector>
#include <xcb/xcb.h>

// Reads the X server's key events as Qt reads them from its connection, before Qt acts on them. Until the
// server reports that the waiting window has the keyboard focus, key presses and releases addressed to the
// application's other windows are held; then each is sent again to the waiting window (a synthetic event,
// which Qt reads like a typed key). Real keys that arrive before the last of those has come back are held
// and sent after them, so the order typed stays.
class X11KeysForWaitingWindow : public KeysForWaitingWindow, public QAbstractNativeEventFilter {
public:
    X11KeysForWaitingWindow(xcb_connection_t* connection, WId window);
    ~X11KeysForWaitingWindow() override;
    X11KeysForWaitingWindow(const X11KeysForWaitingWindow&) = delete;
    X11KeysForWaitingWindow& operator=(const X11KeysForWaitingWindow&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    enum class Stage { Holding, Resending, Done };

    void resend(xcb_key_press_event_t key);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    Stage m_stage = Stage::Holding;
    std::vector<xcb_key_press_event_t> m_held;
    int m_underway = 0;
};
