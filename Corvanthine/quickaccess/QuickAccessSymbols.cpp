/*
 * Draws the named symbols as vector paths in a square of side s, so they scale to any size. The
 * pixmap is sized in device pixels and given the device pixel ratio, so painting happens in
 * logical units. It starts transparent, and a name not handled here returns it empty. The "fill"
 * symbols cut the glyph out of a solid shape by subtracting the glyph's stroked outline, so
 * whatever lies behind shows through the cut.
 */
#include "QuickAccessSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// A ring of radius 0.28 centred at 0.42. Its edge on the diagonal lies near 0.42 + 0.28 × 0.707 ≈
// 0.62, so the handle starts at 0.63, just outside the ring, and runs to 0.88.
void drawMagnifyingGlass(QPainter& painter, qreal s, const QColor& color) {
    painter.setPen(QPen(color, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.28, s * 0.28);
    painter.drawLine(QPointF(s * 0.63, s * 0.63), QPointF(s * 0.88, s * 0.88));
}

// A filled disc with a glyph cut out of it.
void drawDiscWithCutout(QPainter& painter, qreal s, const QColor& color, const QPainterPath& glyph, qreal stroke) {
    // The disc is inset 0.06 on each side, leaving a diameter of 0.88.
    QPainterPath disc;
    disc.addEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    // The stroker turns the glyph's open lines into a filled band of the given width with round
    // ends. Subtracting that band from the disc leaves the glyph transparent; the pen's colour
    // plays no part.
    const QPainterPathStroker stroker(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(disc.subtracted(stroker.createStroke(glyph)), color);
}

void drawStar(QPainter& painter, qreal s, const QColor& color) {
    QPainterPath star;
    // Ten points every 36 degrees, alternating an outer radius of 0.46 with an inner one of 0.2.
    // Starting at -90 degrees puts the first tip straight up, and the centre sits at 0.53,
    // slightly below the middle.
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0 ? 0.46 : 0.2) * s;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(s * 0.5 + radius * qCos(angle), s * 0.53 + radius * qSin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    painter.fillPath(star, color);
}

void drawCurlyBraces(QPainter& painter, qreal s, const QColor& color, bool filled) {
    const QRectF square(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    QPainterPath braces;
    // side -1 builds the left brace and side +1 its mirror. For the left brace, x is 0.37 and its
    // tip 0.28, so each tip points outward.
    for (const int side : {-1, 1}) {
        const qreal x = s * 0.5 + side * s * 0.13;
        const qreal tip = s * 0.5 + side * s * 0.22;
        braces.moveTo(x + side * s * 0.05, s * 0.27);
        braces.quadTo(x - side * s * 0.03, s * 0.27, x - side * s * 0.0, s * 0.36);
        braces.lineTo(x, s * 0.44);
        braces.quadTo(x, s * 0.5, tip, s * 0.5);
        braces.quadTo(x, s * 0.5, x, s * 0.56);
        braces.lineTo(x, s * 0.64);
        braces.quadTo(x - side * s * 0.03, s * 0.73, x + side * s * 0.05, s * 0.73);
    }
    const qreal stroke = s * 0.075;
    // The filled variant cuts the braces out of a solid rounded square. The outlined variant
    // strokes the square inset by half the pen width, so the stroke stays inside the square.
    if (filled) {
        QPainterPath square_;
        square_.addRoundedRect(square, s * 0.2, s * 0.2);
        const QPainterPathStroker stroker(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(square_.subtracted(stroker.createStroke(braces)), color);
        return;
    }
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), s * 0.18, s * 0.18);
    painter.drawPath(braces);
}

} // namespace

QPixmap quickAccessSymbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // For example, a size of 16 at a ratio of 2 gives a 32 × 32 pixmap that is painted in 16-unit
    // coordinates.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (name == QLatin1String("magnifyingglass")) {
        drawMagnifyingGlass(painter, s, color);
    } else if (name == QLatin1String("xmark.circle.fill")) {
        QPainterPath cross;
        cross.moveTo(s * 0.36, s * 0.36);
        cross.lineTo(s * 0.64, s * 0.64);
        cross.moveTo(s * 0.64, s * 0.36);
        cross.lineTo(s * 0.36, s * 0.64);
        drawDiscWithCutout(painter, s, color, cross, s * 0.09);
    } else if (name == QLatin1String("arrow.right.circle.fill")) {
        QPainterPath arrow;
        arrow.moveTo(s * 0.3, s * 0.5);
        arrow.lineTo(s * 0.7, s * 0.5);
        arrow.moveTo(s * 0.53, s * 0.33);
        arrow.lineTo(s * 0.7, s * 0.5);
        arrow.lineTo(s * 0.53, s * 0.67);
        drawDiscWithCutout(painter, s, color, arrow, s * 0.09);
    } else if (name == QLatin1String("star.fill")) {
        drawStar(painter, s, color);
    } else if (name == QLatin1String("curlybraces.square")) {
        drawCurlyBraces(painter, s, color, false);
    } else if (name == QLatin1String("curlybraces.square.fill")) {
        drawCurlyBraces(painter, s, color, true);
    }
    return pixmap;
}
