/*
 * Renders a card's shadow into a transparent pixmap at the device pixel ratio. Rings of
 * translucent black are drawn from the widest to the narrowest around the card shifted down by
 * offsetY; they overlap, so the shadow darkens toward the card.
 */
#include "ui/kit/CardShadow.h"

#include <QPainter>

QPixmap CardShadow::render(const QSize& size, qreal devicePixelRatio, const QRectF& card, qreal radius) const {
    QPixmap shadow(size * devicePixelRatio);
    shadow.setDevicePixelRatio(devicePixelRatio);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF shifted = card.translated(0, offsetY);
    // The card covers the middle, so only the rings outside it show.
    for (int step = blurRadius; step > 0; --step) {
        // Weights run from 1 to blurRadius over their sum, blurRadius(blurRadius+1)/2, so together
        // they add up to opacity. With blurRadius 12 the sum is 78: the outermost ring gets 1/78
        // and the innermost 12/78.
        const qreal weight = qreal(blurRadius - step + 1) / qreal(blurRadius * (blurRadius + 1) / 2);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(opacity * weight)));
        painter.drawRoundedRect(shifted.adjusted(-step, -step, step, step), radius + step, radius + step);
    }
    return shadow;
}
