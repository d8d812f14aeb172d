/*
 * Thin functions over SymbolIconEngine. isKnown and icon check the resources first, paint draws a
 * symbol at its exact device position, and pixmap makes a square picture for a given ratio.
 */
#include "ui/kit/SymbolImage.h"

#include "ui/kit/SymbolIconEngine.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

namespace SymbolImage {

bool isKnown(const QString& name) {
    return SymbolIconEngine::exists(name);
}

QIcon icon(const QString& name, const QColor& color, const QColor& disabledColor) {
    if (!isKnown(name))
        return {};
    return QIcon(new SymbolIconEngine(name, color, disabledColor));
}

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0 || !isKnown(name))
        return;
    // The largest square centred in rect, e.g. 40×20 at (0,0) gives a 20×20 square at (10,0).
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Drawn where the device's pixels lie, fractions of a pixel kept, as a drawing in place would be.
    const QRectF onDevice = painter.worldTransform().mapRect(square);
    const QRectF physical(onDevice.topLeft() * ratio, onDevice.size() * ratio);
    // Rounded outward to whole device pixels; the fraction stays as the target's offset inside the
    // picture.
    const QRect pixels = physical.toAlignedRect();
    const QPixmap picture =
        SymbolIconEngine::tinted(name, color, pixels.size(), physical.translated(-pixels.topLeft()), ratio);
    painter.save();
    // With the transform reset, the picture lands on device pixels unscaled; dividing by the ratio
    // gives the logical point, and the pixmap's own ratio sets its size.
    painter.resetTransform();
    painter.drawPixmap(QPointF(pixels.topLeft()) / ratio, picture);
    painter.restore();
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    // A ratio of zero or less is taken as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so the picture holds the whole symbol, e.g. 15 at ratio 1.5 gives a 23-pixel side
    // around a 22.5-pixel target.
    const int side = qCeil(size * ratio);
    return SymbolIconEngine::tinted(name, color, QSize(side, side), QRectF(0, 0, size * ratio, size * ratio), ratio);
}

} // namespace SymbolImage
