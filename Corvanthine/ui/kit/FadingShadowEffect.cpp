/*
 * Extends the drop shadow effect with an opacity that scales the whole drawn result, widget and
 * shadow alike. setOpacity repaints only when the value changes, and an opacity of zero or less
 * skips drawing.
 */
#include "ui/kit/FadingShadowEffect.h"

#include <QPainter>

FadingShadowEffect::FadingShadowEffect(const QColor& color, qreal blurRadius, const QPointF& offset, QObject* parent)
    : QGraphicsDropShadowEffect(parent) {
    setColor(color);
    setBlurRadius(blurRadius);
    setOffset(offset);
}

void FadingShadowEffect::setOpacity(qreal opacity) {
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void FadingShadowEffect::draw(QPainter* painter) {
    if (m_opacity <= 0.0)
        return;
    painter->save();
    // Multiplying keeps any opacity already set on the painter. save and restore stop the change
    // from reaching later drawing.
    painter->setOpacity(painter->opacity() * m_opacity);
    QGraphicsDropShadowEffect::draw(painter);
    painter->restore();
}
