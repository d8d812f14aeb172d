#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a frameless window by presses on its background (presses that no control took): through the
// window manager where it offers that, else by hand. The window forwards its mouse events.
class BackgroundWindowDrag {
public:
    explicit BackgroundWindowDrag(QWidget& window)
        : m_window(window) {}

    // Each returns whether the event was used for dragging.
    bool press(QMouseEvent* event);
    bool move(QMouseEvent* event);
    void release();

private:
    QWidget& m_window;
    QPoint m_offset;
    bool m_dragging = false;
};
