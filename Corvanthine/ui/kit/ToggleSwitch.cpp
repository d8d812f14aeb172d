/*
 * Draws an on/off switch on a checkable QAbstractButton and reports a user's flips through a
 * single signal. Every toggled signal goes through one lambda. It emits switchedByUser unless
 * setCheckedQuietly is running. A scoped rollback restores that flag once setChecked returns.
 */
#include "ui/kit/ToggleSwitch.h"

#include "ui/kit/SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace {

constexpr int trackWidth = 36;
constexpr int trackHeight = 20;
// The gap between knob and track edge; a 20-pixel track holds a 16-pixel knob.
constexpr int knobInset = 2;
// The margin around the track in which the focus ring is drawn.
constexpr int focusRoom = 2;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Not clicked: the accessibility action toggles the button without a click.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (!m_settingQuietly)
            Q_EMIT switchedByUser(checked);
    });
}

void ToggleSwitch::setCheckedQuietly(bool checked) {
    // toggled is emitted inside setChecked, on this object's own connection, so the lambda sees
    // the flag set; setting the current state emits nothing.
    const QScopedValueRollback quietly(m_settingQuietly, true);
    setChecked(checked);
}

QSize ToggleSwitch::sizeHint() const {
    return {trackWidth + 2 * focusRoom, trackHeight + 2 * focusRoom};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    // The track is centred, so a widget given more room by a layout keeps it in the middle.
    const QRectF track((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    const qreal radius = trackHeight / 2.0;
    const QPalette& colors = palette();
    const QColor off = withOpacity(colors.color(QPalette::WindowText), isDarkPalette(colors) ? 0.25 : 0.18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? toneColor(colors, Tone::Accent) : off);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = trackHeight - 2 * knobInset;
    // E.g. a 40×24 widget puts the knob at x 20 while on and x 4 while off.
    const qreal left = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setBrush(QColor(Qt::white));
    painter.setPen(QPen(withOpacity(QColor(Qt::black), 0.15), 0.5));
    painter.drawEllipse(QRectF(left, track.top() + knobInset, knob, knob));

    if (hasFocus()) {
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toneColor(colors, Tone::Accent), 2));
        // The ring lies 1.5 pixels outside the track, with its radius grown by the same, so it
        // follows the track's curve.
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }
}
