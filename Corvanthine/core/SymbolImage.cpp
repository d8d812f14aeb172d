#include "SymbolImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace {

// Every symbol is drawn on a 24 x 24 grid; the painter scales it to the requested size.
constexpr qreal grid = 24.0;
constexpr qreal lineWidth = 1.8;

using Drawer = std::function<void(QPainter&, const QColor&)>;

QPen linePen(const QColor& color) {
    return QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawTriangleWarning(QPainter& painter, const QColor& color) {
    QPainterPath triangle;
    triangle.moveTo(12.0, 3.0);
    triangle.lineTo(22.0, 20.5);
    triangle.lineTo(2.0, 20.5);
    triangle.closeSubpath();
    // A wide round-joined outline in the fill colour rounds the corners.
    painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(triangle);

    // The mark is cut out of the fill, so whatever lies behind shows through it.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, 2.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.0, 9.0), QPointF(12.0, 14.2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(12.0, 17.4), 1.35, 1.35);
}

void drawOpenLock(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3.0, 11.0, 12.5, 10.0), 2.0, 2.0);
    QPainterPath shackle;
    shackle.moveTo(12.5, 11.0);
    shackle.lineTo(12.5, 7.0);
    shackle.arcTo(QRectF(12.5, 3.0, 8.0, 8.0), 180.0, -180.0);
    shackle.lineTo(20.5, 8.5);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(9.25, 16.0), 1.3, 1.3);
}

void drawInternalDrive(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 7.0, 19.0, 10.0), 2.5, 2.5);
    painter.drawLine(QPointF(6.0, 12.0), QPointF(11.0, 12.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(17.5, 12.0), 1.3, 1.3);
}

void drawClockwiseArrow(QPainter& painter, const QColor& color) {
    const QPointF centre(12.0, 13.0);
    const qreal radius = 7.5;
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // From the upper right, round through the bottom, to the top, where the head points on clockwise.
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.drawArc(circle, 55 * 16, -300 * 16);
    const qreal endAngle = qDegreesToRadians(115.0);
    const QPointF end(centre.x() + radius * qCos(endAngle), centre.y() - radius * qSin(endAngle));
    QPainterPath head;
    head.moveTo(end + QPointF(4.2, 0.0));
    head.lineTo(end + QPointF(-0.6, -3.4));
    head.lineTo(end + QPointF(-0.6, 3.4));
    head.closeSubpath();
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(head);
}

void drawCircleOutline(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12.0, 12.0), 9.5, 9.5);
}

void drawQuestionCircle(QPainter& painter, const QColor& color) {
    drawCircleOutline(painter, color);
    QPainterPath mark;
    mark.moveTo(9.2, 9.6);
    mark.cubicTo(9.2, 7.6, 10.6, 6.6, 12.1, 6.6);
    mark.cubicTo(13.8, 6.6, 15.0, 7.7, 15.0, 9.2);
    mark.cubicTo(15.0, 11.4, 12.1, 11.6, 12.1, 13.8);
    painter.setPen(QPen(color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12.1, 17.0), 1.25, 1.25);
}

void drawInfoCircle(QPainter& painter, const QColor& color) {
    drawCircleOutline(painter, color);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.0, 11.0), QPointF(12.0, 17.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12.0, 7.6), 1.3, 1.3);
}

void drawDottedCircleFill(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF centre(12.0, 12.0);
    painter.drawEllipse(centre, 5.5, 5.5);
    constexpr int dots = 16;
    for (int i = 0; i < dots; ++i) {
        const qreal angle = 2.0 * M_PI * i / dots;
        painter.drawEllipse(centre + QPointF(9.6 * qCos(angle), 9.6 * qSin(angle)), 1.15, 1.15);
    }
}

const std::map<QString, Drawer>& drawers() {
    static const std::map<QString, Drawer> table{
        {QStringLiteral("exclamationmark.triangle.fill"), drawTriangleWarning},
        {QStringLiteral("lock.open"), drawOpenLock},
        {QStringLiteral("internaldrive"), drawInternalDrive},
        {QStringLiteral("arrow.clockwise"), drawClockwiseArrow},
        {QStringLiteral("questionmark.circle"), drawQuestionCircle},
        {QStringLiteral("info.circle"), drawInfoCircle},
        {QStringLiteral("circle.dotted.circle.fill"), drawDottedCircleFill},
    };
    return table;
}

} // namespace

namespace SymbolImage {

bool isKnown(const QString& name) {
    return drawers().count(name) > 0;
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    const auto found = drawers().find(name);
    if (found == drawers().end() || size <= 0)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = qCeil(size * ratio);
    QPixmap image(side, side);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / grid, size / grid);
    found->second(painter, color);
    painter.end();
    return image;
}

} // namespace SymbolImage
