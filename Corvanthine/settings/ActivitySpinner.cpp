/*
 * A spinner of eight spokes. A timer advances the phase every 90 ms and repaints, and each paint
 * draws the spokes 45 degrees apart, fading with their distance behind the phase. The timer runs
 * only between showEvent and hideEvent, so a hidden spinner schedules no repaints.
 */
#include "ActivitySpinner.h"

#include "library/SemanticStyle.h"

#include <QPainter>

namespace {

constexpr int spokes = 8;

} // namespace

ActivitySpinner::ActivitySpinner(int size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size, size);
    // Eight steps of 90 ms make one full turn every 720 ms.
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % spokes;
        update();
    });
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::WindowText);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The spoke at the phase is the darkest; the ones behind it fade out.
        const int age = (m_phase - spoke + spokes) % spokes;
        painter.setPen(QPen(withOpacity(base, 1.0 - age * 0.11), side / 9.0, Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from 0.22 to 0.45 of the side above the centre, and the rotation then
        // turns the painter for the next spoke.
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        painter.rotate(360.0 / spokes);
    }
}

void ActivitySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start();
}

void ActivitySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}
