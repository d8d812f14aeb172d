/*
 * Paints a rounded rectangle whose fill and outline colours are resolved from the current palette
 * on each paint. Either colour may be absent, and setLook repaints with the new ones.
 */
#include "TintedCard.h"

#include <QPainter>
#include <QPainterPath>

TintedCard::TintedCard(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look)) {}

void TintedCard::setLook(Look look) {
    m_look = std::move(look);
    update();
}

void TintedCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the outline width keeps the centred stroke inside the widget: a width of 1
    // insets 0.5.
    const qreal inset = m_look.outline ? m_look.outlineWidth / 2 : 0;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(shape, m_look.radius, m_look.radius);
    if (m_look.fill)
        painter.fillPath(path, m_look.fill(palette()));
    if (m_look.outline) {
        painter.setPen(QPen(m_look.outline(palette()), m_look.outlineWidth));
        painter.drawPath(path);
    }
}
