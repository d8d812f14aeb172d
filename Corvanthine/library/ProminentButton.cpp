/*
 * Paints a push button as a rounded fill, inset two pixels, in the custom fill or else the accent
 * tone. When disabled, the fill becomes a faint window-text grey; when pressed, it turns slightly
 * darker; when focused, it gains a half-opacity ring of the tint.
 */
#include "ProminentButton.h"

#include "SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>

void ProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(body, 6, 6);
    const QColor tint = m_fill ? m_fill(palette()) : toneColor(palette(), Tone::Accent);
    const QColor fill = isEnabled() ? tint : withOpacity(palette().color(QPalette::WindowText), 0.1);
    painter.fillPath(shape, isDown() ? fill.darker(115) : fill);
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(tint, 0.5), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
    // The label uses the highlighted-text colour because it sits on the tinted fill.
    painter.setPen(isEnabled() ? palette().color(QPalette::HighlightedText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(body, Qt::AlignCenter, text());
}
