#include "logic/toasts/ToastManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

ToastManager::ToastManager(QObject* parent)
    : QObject(parent) {
    m_hideTimer.setSingleShot(true);
    // A toast of two seconds should not linger for a coarse timer's extra 100 ms.
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setShowing(false); });
}

void ToastManager::show(const QString& message, double durationSeconds) {
    if (message != m_message) {
        m_message = message;
        Q_EMIT messageChanged(m_message);
    }
    setShowing(true);

    // A negative or non-number duration hides the toast on the next turn of the event loop.
    double milliseconds = std::isfinite(durationSeconds) ? durationSeconds * 1000.0 : 0.0;
    milliseconds = std::clamp(milliseconds, 0.0, double(std::numeric_limits<int>::max()));
    m_hideTimer.start(int(std::lround(milliseconds)));
}

void ToastManager::setShowing(bool showing) {
    if (showing == m_isShowing)
        return;
    m_isShowing = showing;
    Q_EMIT isShowingChanged(m_isShowing);
}
