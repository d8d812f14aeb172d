/*
 * Draws a checkable button as an on/off switch. The constructor makes it a fixed-size toggle that
 * takes keyboard focus. Each paint fills a capsule with the accent colour when checked, or a faint
 * tint of the text colour when not, puts the white knob at the matching end, and draws a ring
 * around the widget while it has focus.
 */
#include "ToggleSwitch.h"

#include "library/SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {42, 26};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    if (!isEnabled())
        painter.setOpacity(0.5);

    // At the 42×26 size hint the track is 38×22, so the radius is 11 and the knob 18 across. The
    // knob sits at x 4 when off and x 20 when on, 2 pixels inside the track either way.
    const QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal radius = track.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(track, radius, radius);
    const QColor off = withOpacity(colors.color(QPalette::WindowText), isDarkPalette(colors) ? 0.25 : 0.18);
    painter.fillPath(capsule, isChecked() ? toneColor(colors, Tone::Accent) : off);

    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    // A thin rim keeps the white knob apart from a light track.
    painter.setPen(QPen(QColor(0, 0, 0, 45), 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));

    if (hasFocus()) {
        // Lifts the disabled half opacity so the focus ring is drawn at full strength.
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(toneColor(colors, Tone::Accent), 0.6), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 1, radius + 1);
    }
}
