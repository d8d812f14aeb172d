/*
 * Drags a window by its background: press asks the platform for a system move and falls back to
 * tracking the cursor offset itself.
 */
#include "ui/kit/BackgroundWindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

bool BackgroundWindowDrag::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return false;
    // When the window manager takes the move, no drag state is set and move() does nothing.
    if (m_window.windowHandle() && m_window.windowHandle()->startSystemMove())
        return true;
    m_dragging = true;
    // Measured from the frame's top-left, so the window keeps its place under the cursor.
    m_offset = event->globalPosition().toPoint() - m_window.frameGeometry().topLeft();
    return true;
}

bool BackgroundWindowDrag::move(QMouseEvent* event) {
    if (!m_dragging)
        return false;
    m_window.move(event->globalPosition().toPoint() - m_offset);
    return true;
}

void BackgroundWindowDrag::release() {
    m_dragging = false;
}
