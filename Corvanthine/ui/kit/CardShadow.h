#pragma once

#include <QPixmap>
#include <QRectF>

// The soft shadow under a floating rounded card, for windows that draw their own card on a
// transparent background: nested rounded rectangles of faint black add up to a soft edge.
struct CardShadow {
    int blurRadius = 12;
    qreal offsetY = 6;
    qreal opacity = 0.16;

    // A pixmap of `size` holding the shadow of the card `card` (corner radius `radius`), to be drawn
    // under the card at the pixmap's origin.
    QPixmap render(const QSize& size, qreal devicePixelRatio, const QRectF& card, qreal radius) const;
};
