/*
 * Keeps one pending focus request and a weak pointer to the window, and carries the request out
 * from timer callbacks. requestFocus and attach schedule an attempt. tryFocus brings the window
 * forward if it exists; otherwise it schedules the next attempt with a longer wait, until the
 * table of delays runs out.
 */
#include "ui/kit/MainWindowFocusManager.h"

#include <QTimer>
#include <algorithm>

MainWindowFocusManager::MainWindowFocusManager(QObject* parent)
    : QObject(parent) {}

void MainWindowFocusManager::requestFocus() {
    m_pendingFocus = true;
    scheduleFocus(0);
}

void MainWindowFocusManager::attach(QWidget* window) {
    if (window == nullptr || window == m_window)
        return;
    m_window = window;
    if (m_pendingFocus)
        scheduleFocus(0);
}

void MainWindowFocusManager::detach() {
    m_window = nullptr;
    m_pendingFocus = false;
}

void MainWindowFocusManager::scheduleFocus(int attempt) {
    const int last = static_cast<int>(retryDelaysMs.size()) - 1;
    // Attempt 0 runs on the next turn. Attempt n waits retryDelaysMs[n], capped at the last entry,
    // so attempt 3 waits 200 ms.
    const int delay = attempt < 1 ? 0 : retryDelaysMs[static_cast<std::size_t>(std::min(attempt, last))];
    QTimer::singleShot(delay, this, [this, attempt] { tryFocus(attempt); });
}

void MainWindowFocusManager::tryFocus(int attempt) {
    Q_EMIT focusAttempted(attempt);
    if (m_window) {
        // A timer that finds nothing pending returns, for example one still queued after attach
        // already focused the window, or after detach.
        if (!m_pendingFocus)
            return;
        m_pendingFocus = false;
        QWidget* window = m_window;
        // The window is restored from minimized and shown first, so that raise and activate act on
        // a window that is on screen.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        if (!window->isVisible())
            window->show();
        window->raise();
        window->activateWindow();
        Q_EMIT windowFocused();
        return;
    }
    // Without a window the request stays pending after the last retry, for a later attach.
    if (m_pendingFocus && attempt + 1 < static_cast<int>(retryDelaysMs.size()))
        scheduleFocus(attempt + 1);
}
