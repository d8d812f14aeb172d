/*
 * Draws a spinner: a faint full ring with a brighter 100-degree arc over it. The arc moves one of
 * twelve positions every 80 ms, driven by a timer that runs only while the widget is shown.
 */
#include "ui/kit/ActivityIndicator.h"

#include "ui/kit/SemanticStyle.h"

#include <QPainter>

namespace {

constexpr int stepsPerTurn = 12;
constexpr int stepMilliseconds = 80;

} // namespace

ActivityIndicator::ActivityIndicator(int side, qreal scale, QWidget* parent)
    : QWidget(parent)
    , m_scale(scale) {
    setFixedSize(side, side);
    m_timer.setInterval(stepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Wraps at twelve, so m_step stays in 0..11 and the arc is back at its start after one
        // full turn of about 960 ms.
        m_step = (m_step + 1) % stepsPerTurn;
        update();
    });
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) * m_scale;
    const qreal line = qMax(1.5, side / 9.0);
    // The ring is inset by half the pen width so the stroke stays inside the square; at side 24
    // and scale 1, line is 24/9 ≈ 2.67.
    const QRectF circle((width() - side) / 2.0 + line / 2, (height() - side) / 2.0 + line / 2, side - line,
                        side - line);
    const QColor ink = toneColor(palette(), Tone::Secondary);
    painter.setPen(QPen(withOpacity(ink, 0.25), line));
    painter.drawEllipse(circle);
    painter.setPen(QPen(ink, line, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: 90*16 is twelve o'clock, and each step takes off 480
    // (30 degrees), so step 3 starts at 0, three o'clock.
    const int start = 90 * 16 - m_step * (360 * 16 / stepsPerTurn);
    // A negative span runs the arc clockwise from its start.
    painter.drawArc(circle, start, -100 * 16);
}

void ActivityIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Paired with hideEvent, so a hidden spinner takes no timer ticks.
    m_timer.start();
}

void ActivityIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}
