/*
 * Positions and animates a layer at the host's bottom edge from one value, presence. The property
 * animation drives setPresence, which sets the shadow effect's opacity and moves the layer through
 * placeInHost, using the subclass's overlaySize. animateTo and setShownAtOnce both stop a running
 * animation before they act, so the two never fight. The layer hides only when an animation
 * finishes at presence zero. A filter on the host places the layer again on resize, and raises it
 * above children added while it is visible.
 */
#include "ui/kit/BottomOverlay.h"

#include "ui/kit/FadingShadowEffect.h"

#include <QEvent>
#include <cmath>

BottomOverlay::BottomOverlay(QWidget* host, Motion motion, FadingShadowEffect* shadow)
    : QWidget(host)
    , m_host(host)
    , m_motion(motion)
    , m_shadow(shadow)
    , m_animation(this, "presence") {
    Q_ASSERT(host);
    setGraphicsEffect(m_shadow);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // Hiding waits for the finished signal, so a leaving layer stays visible while it slides out.
    // A show that interrupts the slide stops the animation, and a stopped animation emits no
    // finished.
    connect(&m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_presence <= 0.0)
            hide();
    });
    m_host->installEventFilter(this);
    m_shadow->setOpacity(0.0);
    hide();
}

void BottomOverlay::setPresence(qreal presence) {
    m_presence = presence;
    // Opacity is clamped to 0..1, while placeInHost uses the raw presence.
    m_shadow->setOpacity(std::clamp(presence, 0.0, 1.0));
    placeInHost();
}

void BottomOverlay::setShownAtOnce(bool shown) {
    m_animation.stop();
    setPresence(shown ? 1.0 : 0.0);
    setVisible(shown);
    if (shown)
        raise();
}

void BottomOverlay::animateTo(bool showing) {
    m_animation.stop();
    if (showing) {
        raise();
        show();
    }
    m_animation.setDuration(showing ? m_motion.enterMilliseconds : m_motion.leaveMilliseconds);
    // Starting from the current presence lets a reversal in mid-slide go on from where the layer
    // is, but over the full duration.
    m_animation.setStartValue(m_presence);
    m_animation.setEndValue(showing ? 1.0 : 0.0);
    m_animation.start();
}

QColor BottomOverlay::materialColor() const {
    const QColor window = palette().color(QPalette::Window);
    QColor material = window.lightness() > 128 ? window.darker(104) : window.lighter(150);
    material.setAlphaF(0.97f);
    return material;
}

void BottomOverlay::placeInHost() {
    const QSize size = overlaySize();
    const int restingTop = m_host->height() - m_motion.bottomMargin - size.height();
    // Coming in from the bottom edge starts just below it, out of sight.
    const int travel = m_motion.bottomMargin + size.height();
    // With host height 600, margin 16 and overlay height 40: restingTop is 544 and travel is 56.
    // Presence 0 gives top 600, just below the edge; presence 0.5 gives 544 + 28 = 572.
    const int top = restingTop + int(std::lround((1.0 - m_presence) * travel));
    setGeometry(QRect(QPoint((m_host->width() - size.width()) / 2, top), size));
}

bool BottomOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host) {
        if (event->type() == QEvent::Resize)
            placeInHost();
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise(); // stay above content the host adds while the layer is up
    }
    // The filter only watches and never swallows the host's events.
    return QWidget::eventFilter(watched, event);
}
