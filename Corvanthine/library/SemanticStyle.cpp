#include "SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor toneColor(const QPalette& palette, Tone tone) {
    const QColor text = palette.color(QPalette::WindowText);
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case Tone::Primary:
        return text;
    case Tone::Secondary:
        return withOpacity(text, 0.6);
    case Tone::Tertiary:
        return withOpacity(text, 0.4);
    case Tone::Blue:
        return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    case Tone::Green:
        return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xCD, 0x41);
    case Tone::Accent:
        break;
    }
    return palette.color(QPalette::Highlight);
}

QColor thinMaterialColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const qreal share = isDarkPalette(palette) ? 0.05 : 0.035;
    return QColor::fromRgbF(float(window.redF() + (text.redF() - window.redF()) * share),
                            float(window.greenF() + (text.greenF() - window.greenF()) * share),
                            float(window.blueF() + (text.blueF() - window.blueF()) * share));
}

QColor separatorColor(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.16 : 0.12);
}

QFont textStyleFont(const QFont& base, TextStyle style, QFont::Weight weight) {
    // Sizes relative to the desktop's body font, in the proportions of the usual type scale
    // (caption 10, subheadline 11, body 13, title3 15, title2 17).
    qreal scale = 1.0;
    switch (style) {
    case TextStyle::Caption:
        scale = 10.0 / 13.0;
        break;
    case TextStyle::Subheadline:
        scale = 11.0 / 13.0;
        break;
    case TextStyle::Body:
        break;
    case TextStyle::Title3:
        scale = 15.0 / 13.0;
        break;
    case TextStyle::Title2:
        scale = 17.0 / 13.0;
        break;
    }
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * scale)));
    font.setWeight(weight);
    return font;
}

namespace {

QPainterPath bracesPath(const QRectF& box) {
    // Two curly braces side by side, each a pair of S-curves meeting at a point in the middle.
    QPainterPath path;
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal top = box.top();
    const qreal bottom = box.bottom();
    const qreal middle = box.center().y();
    auto brace = [&](qreal outer, qreal inner, qreal tip) {
        path.moveTo(inner, top);
        path.cubicTo(outer, top, outer, top + h * 0.08, outer, top + h * 0.2);
        path.lineTo(outer, middle - h * 0.14);
        path.cubicTo(outer, middle - h * 0.04, tip + (outer - tip) * 0.4, middle, tip, middle);
        path.cubicTo(tip + (outer - tip) * 0.4, middle, outer, middle + h * 0.04, outer, middle + h * 0.14);
        path.lineTo(outer, bottom - h * 0.2);
        path.cubicTo(outer, bottom - h * 0.08, outer, bottom, inner, bottom);
    };
    const qreal left = box.left();
    brace(left + w * 0.2, left + w * 0.36, left);
    const qreal right = box.right();
    brace(right - w * 0.2, right - w * 0.36, right);
    return path;
}

QPainterPath crossPath(const QPointF& centre, qreal half) {
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - half);
    path.lineTo(centre.x() + half, centre.y() + half);
    path.moveTo(centre.x() + half, centre.y() - half);
    path.lineTo(centre.x() - half, centre.y() + half);
    return path;
}

QPainterPath checkPath(const QRectF& box) {
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
    path.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
    path.lineTo(box.left() + box.width() * 0.72, box.top() + box.height() * 0.34);
    return path;
}

QPainterPath eyePath(const QRectF& box) {
    QPainterPath path;
    const qreal middle = box.center().y();
    path.moveTo(box.left(), middle);
    path.cubicTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.12, box.right() - box.width() * 0.25,
                 box.top() + box.height() * 0.12, box.right(), middle);
    path.cubicTo(box.right() - box.width() * 0.25, box.bottom() - box.height() * 0.12, box.left() + box.width() * 0.25,
                 box.bottom() - box.height() * 0.12, box.left(), middle);
    return path;
}

// A filled shape with a mark cut out of it, so whatever lies behind shows through the mark.
void fillWithCutOut(QPainter& painter, const QPainterPath& shape, const QPainterPath& mark, qreal markWidth,
                    const QColor& color) {
    QPainterPathStroker stroker;
    stroker.setWidth(markWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(shape.subtracted(stroker.createStroke(mark)), color);
}

} // namespace

void paintSymbol(QPainter& painter, const QRectF& rect, Symbol symbol, const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const qreal line = qMax(1.0, side / 11.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const QRectF inset = square.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    switch (symbol) {
    case Symbol::CurlyBraces:
        painter.drawPath(
            bracesPath(QRectF(square.left() + side * 0.08, square.top() + side * 0.14, side * 0.84, side * 0.72)));
        break;
    case Symbol::CurlyBracesSquare: {
        painter.drawRoundedRect(inset, side * 0.22, side * 0.22);
        pen.setWidthF(line * 0.85);
        painter.setPen(pen);
        painter.drawPath(
            bracesPath(QRectF(square.left() + side * 0.24, square.top() + side * 0.28, side * 0.52, side * 0.44)));
        break;
    }
    case Symbol::XMarkCircle:
        painter.drawEllipse(inset);
        painter.drawPath(crossPath(square.center(), side * 0.16));
        break;
    case Symbol::XMarkCircleFill: {
        QPainterPath disc;
        disc.addEllipse(square);
        fillWithCutOut(painter, disc, crossPath(square.center(), side * 0.16), line * 1.1, color);
        break;
    }
    case Symbol::CheckmarkCircleFill: {
        QPainterPath disc;
        disc.addEllipse(square);
        fillWithCutOut(painter, disc, checkPath(square), line * 1.2, color);
        break;
    }
    case Symbol::Eye:
    case Symbol::EyeSlash: {
        QPainterPathStroker outline;
        outline.setWidth(line);
        outline.setJoinStyle(Qt::RoundJoin);
        outline.setCapStyle(Qt::RoundCap);
        const QRectF eyeBox(square.left() + line / 2, square.top() + side * 0.18, side - line, side * 0.64);
        QPainterPath eye = outline.createStroke(eyePath(eyeBox));
        QPainterPath pupil;
        pupil.addEllipse(square.center(), side * 0.14, side * 0.14);
        eye = eye.united(pupil);
        if (symbol == Symbol::EyeSlash) {
            QPainterPath slash;
            slash.moveTo(square.left() + side * 0.14, square.top() + side * 0.08);
            slash.lineTo(square.right() - side * 0.14, square.bottom() - side * 0.08);
            // A gap around the slash, so it reads as lying across the eye.
            QPainterPathStroker gap;
            gap.setWidth(line * 3);
            gap.setCapStyle(Qt::FlatCap);
            eye = eye.subtracted(gap.createStroke(slash)).united(outline.createStroke(slash));
        }
        painter.fillPath(eye, color);
        break;
    }
    }
    painter.restore();
}
