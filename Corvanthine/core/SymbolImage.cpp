/*
 * Draws named symbols as QPainter paths, in three families. Scalable symbols are drawn straight
 * into the target square, with line widths taken from its side. Sized drawers get the side s and
 * draw in a square at the origin. Grid drawers draw on a 24-unit grid that paint scales to the
 * requested size. paint tries the families in that order, and isKnown accepts a name from either
 * table or from the scalable list. pixmap renders one symbol into a transparent image sized for
 * the device pixel ratio. Filled symbols show their marks by subtracting paths, so the background
 * shows through instead of a second colour.
 */
#include "SymbolImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>
#include <functional>
#include <map>

namespace {

// Every symbol is drawn on a 24 x 24 grid; the painter scales it to the requested size.
constexpr qreal grid = 24.0;
// The default stroke, in grid units: at a 16-pixel symbol it becomes 1.8 × 16 / 24 = 1.2 pixels.
constexpr qreal lineWidth = 1.8;

using Drawer = std::function<void(QPainter&, const QColor&)>;

// Round caps and joins keep line ends and corners soft at every scale.
QPen linePen(const QColor& color) {
    return QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The triangle is filled and outlined in one colour, and the exclamation mark is then erased from
// it.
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
    // Under the Clear mode only coverage counts, so the black pen just marks what is erased. The
    // mode stays set until the caller's restore; paint wraps every grid drawer in save and
    // restore.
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
    // Starts at the arc's left point (12.5, 7), where the path already is, and sweeps clockwise
    // over the top to (20.5, 7).
    shackle.arcTo(QRectF(12.5, 3.0, 8.0, 8.0), 180.0, -180.0);
    // The right leg stops at 8.5, well above the body's top at 11, so the shackle reads as lifted
    // open.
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
    // Angles are in sixteenths of a degree. Starting at 55° and sweeping −300° clockwise ends at
    // 55 − 300 = −245°, that is 115°, which endAngle repeats below.
    painter.drawArc(circle, 55 * 16, -300 * 16);
    const qreal endAngle = qDegreesToRadians(115.0);
    // Screen y grows downward, so the sine is subtracted for the point to lie above the centre. At
    // 115° and radius 7.5 this gives about (8.83, 6.20).
    const QPointF end(centre.x() + radius * qCos(endAngle), centre.y() - radius * qSin(endAngle));
    QPainterPath head;
    // The tip lies 4.2 to the right of the arc's end and the base 0.6 to its left, so the head
    // points rightward, the way a clockwise turn runs at the top.
    head.moveTo(end + QPointF(4.2, 0.0));
    head.lineTo(end + QPointF(-0.6, -3.4));
    head.lineTo(end + QPointF(-0.6, 3.4));
    head.closeSubpath();
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(head);
}

// With radius 9.5 and a 1.6 pen, the outer edge lies 10.3 from the centre, inside the 24-unit
// grid.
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
    // Sixteen dots at radius 9.6 sit 22.5° apart around the central disc of radius 5.5.
    constexpr int dots = 16;
    for (int i = 0; i < dots; ++i) {
        const qreal angle = 2.0 * M_PI * i / dots;
        painter.drawEllipse(centre + QPointF(9.6 * qCos(angle), 9.6 * qSin(angle)), 1.15, 1.15);
    }
}

void drawCircleFill(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12.0, 12.0), 10.0, 10.0);
}

// A solid arrowhead whose tip lies at `tip`, pointing along `angleDegrees` (0 = right, 90 = up).
void drawArrowHead(QPainter& painter, const QColor& color, const QPointF& tip, qreal angleDegrees, qreal length = 4.6,
                   qreal halfWidth = 3.4) {
    const qreal angle = qDegreesToRadians(angleDegrees);
    // The unit vector along the angle, with y negated so that 90° points up on screen. `across` is
    // that vector turned a quarter turn.
    const QPointF along(qCos(angle), -qSin(angle));
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(tip);
    // The two base corners lie `length` behind the tip and `halfWidth` to either side. For angle 0
    // and the defaults, the base is a vertical edge 4.6 to the left of the tip, 6.8 tall.
    head.lineTo(tip - along * length + across * halfWidth);
    head.lineTo(tip - along * length - across * halfWidth);
    head.closeSubpath();
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(head);
}

// Same angle convention as drawArrowHead: 0 is to the right and 90 is up, so the sine is
// subtracted on the downward y axis.
QPointF pointOnCircle(const QPointF& centre, qreal radius, qreal angleDegrees) {
    const qreal angle = qDegreesToRadians(angleDegrees);
    return {centre.x() + radius * qCos(angle), centre.y() - radius * qSin(angle)};
}

void drawCounterclockwiseArrow(QPainter& painter, const QColor& color) {
    const QPointF centre(12.0, 13.0);
    const qreal radius = 7.5;
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // From the upper left, round through the bottom, to the top, where the head points on anticlockwise.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 125 * 16, 300 * 16);
    const QPointF end = pointOnCircle(centre, radius, 65.0);
    // The tip is set 4.2 left of the arc's end and points left at 180°, the way an anticlockwise
    // turn runs at the top. Its base falls 0.6 right of the end, over the line.
    drawArrowHead(painter, color, end + QPointF(-4.2, 0.0), 180.0, 4.8, 3.4);
}

void drawClockArrowCirclepath(QPainter& painter, const QColor& color) {
    const QPointF centre(12.5, 12.0);
    const qreal radius = 8.5;
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // An almost closed circle, open at the left where the arrow turns back on itself.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 200 * 16, -320 * 16);
    // At 200° the circle passes about (4.5, 14.9). The head is moved 2.6 down from there and
    // points down at 270°, so it sits at the arc's starting end.
    drawArrowHead(painter, color, pointOnCircle(centre, radius, 200.0) + QPointF(0.0, 2.6), 270.0, 4.2, 3.0);
    // The clock's hands.
    painter.setPen(QPen(color, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hands;
    // The hands run from 4.6 above the centre down to the centre, then toward the lower right.
    hands.moveTo(centre.x(), centre.y() - 4.6);
    hands.lineTo(centre.x(), centre.y());
    hands.lineTo(centre.x() + 3.2, centre.y() + 2.2);
    painter.drawPath(hands);
}

void drawDocText(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath page;
    page.moveTo(14.0, 2.5);
    page.lineTo(6.0, 2.5);
    page.quadTo(4.5, 2.5, 4.5, 4.0);
    page.lineTo(4.5, 20.0);
    page.quadTo(4.5, 21.5, 6.0, 21.5);
    page.lineTo(18.0, 21.5);
    page.quadTo(19.5, 21.5, 19.5, 20.0);
    page.lineTo(19.5, 8.0);
    // Closing runs from (19.5, 8) back to (14, 2.5), which cuts off the folded upper right corner.
    page.closeSubpath();
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(14.0, 2.5);
    fold.lineTo(14.0, 8.0);
    fold.lineTo(19.5, 8.0);
    painter.drawPath(fold);
    // Three text lines, the last one shorter, drawn thinner than the outline.
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.0, 12.0), QPointF(16.0, 12.0));
    painter.drawLine(QPointF(8.0, 15.0), QPointF(16.0, 15.0));
    painter.drawLine(QPointF(8.0, 18.0), QPointF(13.0, 18.0));
}

void drawArrowLeftArrowRight(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    // Each shaft starts inside its head. The left head reaches from its tip at 2.5 to its base at
    // 2.5 + 4.6 = 7.1, past the shaft start at 6.5, so no gap shows.
    painter.drawLine(QPointF(6.5, 8.0), QPointF(20.5, 8.0));
    painter.drawLine(QPointF(3.5, 16.0), QPointF(17.5, 16.0));
    drawArrowHead(painter, color, QPointF(2.5, 8.0), 180.0);
    drawArrowHead(painter, color, QPointF(21.5, 16.0), 0.0);
}

void drawArrowTriangleCirclepath(QPainter& painter, const QColor& color) {
    const QPointF centre(12.0, 12.0);
    const qreal radius = 7.5;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // Two arcs chasing each other round the circle, each ending in a head.
    painter.drawArc(circle, 20 * 16, 130 * 16);
    painter.drawArc(circle, 200 * 16, 130 * 16);
    // Each head sits just past its arc's end at 150° or 330° and points along the turn: 240° on
    // the left, 60° on the right. The offsets move it along the circle into the gap.
    drawArrowHead(painter, color, pointOnCircle(centre, radius, 150.0) + QPointF(-1.2, 2.4), 240.0, 4.6, 3.2);
    drawArrowHead(painter, color, pointOnCircle(centre, radius, 330.0) + QPointF(1.2, -2.4), 60.0, 4.6, 3.2);
}

void drawGear(QPainter& painter, const QColor& color) {
    // Eight rounded teeth around a ring, with a round hole in the middle.
    const QPointF centre(12.0, 12.0);
    QPainterPath body;
    body.addEllipse(centre, 7.4, 7.4);
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        // The tooth is built around the origin, reaching 10.6 above it and overlapping the ring of
        // radius 7.4. The translate moves it to the centre, and the rotate steps each tooth on by
        // 45°.
        tooth.addRoundedRect(QRectF(-1.9, -10.6, 3.8, 5.0), 1.0, 1.0);
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(360.0 * i / teeth);
        // Union with the body merges overlapping outlines into one filled shape, so no seams show
        // between tooth and ring.
        body = body.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, 3.2, 3.2);
    painter.fillPath(body.subtracted(hole), color);
}

void drawTrayFill(QPainter& painter, const QColor& color) {
    // A filled tray whose upper half is a well, cut out so the tray reads as a container.
    QPainterPath tray;
    tray.addRoundedRect(QRectF(2.5, 4.0, 19.0, 16.0), 3.0, 3.0);
    QPainterPath well;
    well.moveTo(5.0, 6.5);
    well.lineTo(19.0, 6.5);
    well.lineTo(19.0, 12.5);
    well.lineTo(15.2, 12.5);
    well.cubicTo(15.2, 14.4, 13.8, 15.6, 12.0, 15.6);
    well.cubicTo(10.2, 15.6, 8.8, 14.4, 8.8, 12.5);
    well.lineTo(5.0, 12.5);
    well.closeSubpath();
    // Subtracting the well leaves a solid rim around it and a solid lower part, whose top edge
    // dips in a curve between x 8.8 and 15.2.
    painter.fillPath(tray.subtracted(well), color);
}

void drawPencil(QPainter& painter, const QColor& color) {
    // A pencil lying from the lower left to the upper right: its body, and the tip set apart by a
    // line across it.
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(15.5, 4.5);
    body.lineTo(19.5, 8.5);
    body.lineTo(8.5, 19.5);
    body.lineTo(3.5, 20.5);
    body.lineTo(4.5, 15.5);
    body.closeSubpath();
    painter.drawPath(body);
    // This line runs parallel to the body's upper right end (15.5, 4.5)–(19.5, 8.5), about 3.5
    // units in from it.
    painter.drawLine(QPointF(13.0, 7.0), QPointF(17.0, 11.0));
}

void drawTrash(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // The lid line spans the full width. The handle rises from it between x 9 and 15, and the can
    // narrows from 5.5–18.5 at the top to its rounded bottom.
    painter.drawLine(QPointF(3.5, 6.0), QPointF(20.5, 6.0));
    QPainterPath handle;
    handle.moveTo(9.0, 6.0);
    handle.lineTo(9.0, 4.0);
    handle.quadTo(9.0, 3.0, 10.0, 3.0);
    handle.lineTo(14.0, 3.0);
    handle.quadTo(15.0, 3.0, 15.0, 4.0);
    handle.lineTo(15.0, 6.0);
    painter.drawPath(handle);
    QPainterPath can;
    can.moveTo(5.5, 6.0);
    can.lineTo(6.5, 19.5);
    can.quadTo(6.7, 21.0, 8.2, 21.0);
    can.lineTo(15.8, 21.0);
    can.quadTo(17.3, 21.0, 17.5, 19.5);
    can.lineTo(18.5, 6.0);
    painter.drawPath(can);
    painter.drawLine(QPointF(10.0, 10.0), QPointF(10.0, 17.0));
    painter.drawLine(QPointF(14.0, 10.0), QPointF(14.0, 17.0));
}

void drawPlus(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.0, 4.5), QPointF(12.0, 19.5));
    painter.drawLine(QPointF(4.5, 12.0), QPointF(19.5, 12.0));
}

void drawMagnifyingGlass(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10.0, 10.0), 6.5, 6.5);
    painter.drawLine(QPointF(14.8, 14.8), QPointF(20.5, 20.5));
}

QPainterPath starPath() {
    // Five points on a circle round the middle of the grid, the inner corners at 0.42 of their radius.
    QPainterPath star;
    // The centre sits below the grid's middle because the star's lowest points, at 54° and 126°,
    // reach only y ≈ 12.8 + 9.6 × 0.809 ≈ 20.6. The shape then spans about 3.2 to 20.6, centred
    // near 12.
    const QPointF centre(12.0, 12.8);
    for (int i = 0; i < 10; ++i) {
        // Ten corners alternate between radius 9.6 and 4.0, starting straight up at −90° and
        // stepping 36°. Because y grows downward, −90° puts the first point at y = 12.8 − 9.6 =
        // 3.2.
        const qreal radius = i % 2 == 0 ? 9.6 : 4.0;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

void drawStar(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(starPath());
}

void drawStarFill(QPainter& painter, const QColor& color) {
    // The outline in the fill colour rounds the points, as on the outlined star.
    painter.setPen(linePen(color));
    painter.setBrush(color);
    painter.drawPath(starPath());
}

void drawStarSlash(QPainter& painter, const QColor& color) {
    const QLineF slash(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
    QPainterPathStroker outline;
    outline.setWidth(lineWidth);
    outline.setJoinStyle(Qt::RoundJoin);
    outline.setCapStyle(Qt::RoundCap);
    QPainterPath line;
    line.moveTo(slash.p1());
    line.lineTo(slash.p2());
    // A gap round the slash, so it reads as lying across the star.
    QPainterPathStroker gap;
    // The gap is three strokes wide (5.4), so after the 1.8 slash is added back, 1.8 of clearance
    // stays on each side.
    gap.setWidth(lineWidth * 3);
    gap.setCapStyle(Qt::FlatCap);
    // Stroking turns the outlines into areas, so the star and slash can be cut and joined as paths
    // and filled in a single pass.
    const QPainterPath star = outline.createStroke(starPath()).subtracted(gap.createStroke(line));
    painter.fillPath(star.united(outline.createStroke(line)), color);
}

void drawDocOnDoc(QPainter& painter, const QColor& color) {
    // Two sheets, the front one lower right; the back one shows only where the front does not cover it.
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    const QRectF front(8.5, 7.5, 12.0, 14.5);
    painter.drawRoundedRect(front, 2.0, 2.0);
    QPainterPath back;
    // The back sheet is an open path along its left and top edges only. It stops at x 5 and y 4,
    // short of the front sheet's corner at (8.5, 7.5).
    back.moveTo(5.0, 16.5);
    back.lineTo(4.5, 16.5);
    back.quadTo(3.5, 16.5, 3.5, 15.5);
    back.lineTo(3.5, 3.0);
    back.quadTo(3.5, 2.0, 4.5, 2.0);
    back.lineTo(13.5, 2.0);
    back.quadTo(14.5, 2.0, 14.5, 3.0);
    back.lineTo(14.5, 4.0);
    painter.drawPath(back);
}

void drawTextBadgePlus(QPainter& painter, const QColor& color) {
    // Lines of text, the last one short, and a plus below the end of the others.
    painter.setPen(linePen(color));
    painter.drawLine(QPointF(3.0, 4.5), QPointF(21.0, 4.5));
    painter.drawLine(QPointF(3.0, 9.5), QPointF(21.0, 9.5));
    painter.drawLine(QPointF(3.0, 14.5), QPointF(10.5, 14.5));
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The plus is drawn with a heavier pen than the text lines, so it stands out as the badge.
    painter.drawLine(QPointF(17.5, 14.0), QPointF(17.5, 22.0));
    painter.drawLine(QPointF(13.5, 18.0), QPointF(21.5, 18.0));
}

QPainterPath bracesPath(const QRectF& box) {
    // Two curly braces side by side, each a pair of S-curves meeting at a point in the middle.
    QPainterPath path;
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal top = box.top();
    const qreal bottom = box.bottom();
    const qreal middle = box.center().y();
    // `outer` is the brace's spine, `inner` where its top and bottom hooks end, and `tip` the
    // middle point. The S-curves reach the tip through control points 40% of the way from tip to
    // spine.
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
    // The left brace has its spine at 20% of the width, its hooks ending at 36% and its tip on the
    // box's left edge. The right brace mirrors it from the right edge.
    brace(left + w * 0.2, left + w * 0.36, left);
    const qreal right = box.right();
    brace(right - w * 0.2, right - w * 0.36, right);
    return path;
}

QPainterPath crossPath(const QPointF& centre, qreal half) {
    QPainterPath path;
    // Two separate subpaths, one per diagonal, so stroking draws an X with no line between them.
    path.moveTo(centre.x() - half, centre.y() - half);
    path.lineTo(centre.x() + half, centre.y() + half);
    path.moveTo(centre.x() + half, centre.y() - half);
    path.lineTo(centre.x() - half, centre.y() + half);
    return path;
}

QPainterPath checkPath(const QRectF& box) {
    QPainterPath path;
    // The check mark's three points are fractions of the box, so it scales with whatever square it
    // is given.
    path.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
    path.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
    path.lineTo(box.left() + box.width() * 0.72, box.top() + box.height() * 0.34);
    return path;
}

QPainterPath eyePath(const QRectF& box) {
    QPainterPath path;
    const qreal middle = box.center().y();
    path.moveTo(box.left(), middle);
    // The top curve's control points sit 12% of the height below the top and a quarter of the
    // width in from each side. The bottom curve mirrors it, and both meet at the middle of each
    // side.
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
    // The mark is stroked into an area of `markWidth` and removed from the shape, leaving a hole
    // rather than a painted line.
    painter.fillPath(shape.subtracted(stroker.createStroke(mark)), color);
}

void drawSquareRootOfX(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath root;
    root.moveTo(2.0, 13.0);
    root.lineTo(4.5, 12.0);
    root.lineTo(8.0, 20.5);
    // The radical rises from a short lead-in on the left to its top at y 3.5, then runs flat as
    // the bar over the crossed x.
    root.lineTo(12.0, 3.5);
    root.lineTo(22.0, 3.5);
    painter.drawPath(root);
    painter.drawLine(QPointF(14.0, 9.0), QPointF(20.0, 17.0));
    painter.drawLine(QPointF(20.0, 9.0), QPointF(14.0, 17.0));
}

void drawChevron(QPainter& painter, const QColor& color, bool up) {
    painter.setPen(QPen(color, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Up puts the tip at 7 above ends at 17; down swaps the two, so both chevrons fill the same
    // 10-unit band.
    const qreal tip = up ? 7.0 : 17.0;
    const qreal ends = up ? 17.0 : 7.0;
    QPainterPath chevron;
    chevron.moveTo(3.0, ends);
    chevron.lineTo(12.0, tip);
    chevron.lineTo(21.0, ends);
    painter.drawPath(chevron);
}

void drawCheckmark(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath check;
    // The short stroke falls 5 units to the corner, and the long stroke rises 11 units to the
    // right.
    check.moveTo(4.5, 12.5);
    check.lineTo(9.5, 17.5);
    check.lineTo(19.5, 6.5);
    painter.drawPath(check);
}

void drawCheckmarkCircle(QPainter& painter, const QColor& color) {
    drawCircleOutline(painter, color);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath check;
    // A smaller, thinner check than drawCheckmark, sized to fit inside the 9.5-radius circle.
    check.moveTo(7.8, 12.4);
    check.lineTo(10.8, 15.4);
    check.lineTo(16.4, 9.0);
    painter.drawPath(check);
}

void drawTriangleWarningOutline(QPainter& painter, const QColor& color) {
    QPainterPath triangle;
    // Slightly inset from the filled warning triangle, since the outline stroke adds to the
    // shape's extent.
    triangle.moveTo(12.0, 3.5);
    triangle.lineTo(21.5, 20.0);
    triangle.lineTo(2.5, 20.0);
    triangle.closeSubpath();
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(triangle);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.0, 9.5), QPointF(12.0, 14.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12.0, 16.9), 1.2, 1.2);
}

void drawCircleLeftHalfFilled(QPainter& painter, const QColor& color) {
    drawCircleOutline(painter, color);
    QPainterPath half;
    // Starts at the top of the circle, then sweeps 180° counter-clockwise through the left to the
    // bottom. Closing returns up the vertical diameter.
    half.moveTo(12.0, 2.0);
    half.arcTo(QRectF(2.0, 2.0, 20.0, 20.0), 90.0, 180.0);
    half.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(half, color);
}

void drawSunMaxFill(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12.0, 12.0), 4.6, 4.6);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    // Eight rays 45° apart run from 7.6 to 10.2 off the centre, leaving a 3.0 gap outside the disc
    // of radius 4.6.
    for (int ray = 0; ray < 8; ++ray) {
        const qreal angle = qDegreesToRadians(ray * 45.0);
        const QPointF direction(qCos(angle), qSin(angle));
        painter.drawLine(QPointF(12.0, 12.0) + direction * 7.6, QPointF(12.0, 12.0) + direction * 10.2);
    }
}

void drawMoonFill(QPainter& painter, const QColor& color) {
    QPainterPath disc;
    disc.addEllipse(QPointF(11.0, 12.5), 8.5, 8.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 7.5), 7.0, 7.0);
    // The bite circle, centred up and to the right, removes that side of the disc and leaves a
    // crescent opening toward the upper right.
    painter.fillPath(disc.subtracted(bite), color);
}

void drawDocTextMagnifyingGlass(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    // The page, left open at the lower right where the glass lies over it.
    QPainterPath page;
    // The path starts at (19, 10) rather than closing, so the page's lower right stays open where
    // the glass covers it.
    page.moveTo(19.0, 10.0);
    page.lineTo(19.0, 7.5);
    page.lineTo(14.0, 2.5);
    page.lineTo(6.0, 2.5);
    page.quadTo(4.5, 2.5, 4.5, 4.0);
    page.lineTo(4.5, 20.0);
    page.quadTo(4.5, 21.5, 6.0, 21.5);
    page.lineTo(10.5, 21.5);
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(14.0, 2.5);
    fold.lineTo(14.0, 7.5);
    fold.lineTo(19.0, 7.5);
    painter.drawPath(fold);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.0, 11.0), QPointF(12.0, 11.0));
    painter.drawLine(QPointF(8.0, 14.5), QPointF(10.5, 14.5));
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    // The glass's lens and handle lie over the page's open corner, drawn heavier than the page.
    painter.drawEllipse(QPointF(15.5, 15.5), 3.6, 3.6);
    painter.drawLine(QPointF(18.2, 18.2), QPointF(21.5, 21.5));
}

// The analysis panel's symbols, on the 24-point grid.

void drawStethoscope(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tubes;
    tubes.moveTo(5.5, 3.5);
    tubes.lineTo(5.5, 8.0);
    tubes.cubicTo(5.5, 12.5, 14.5, 12.5, 14.5, 8.0);
    tubes.lineTo(14.5, 3.5);
    // A second subpath: the tube from the joint of the two ear tubes down and round to the chest
    // piece at (18.5, 11.2).
    tubes.moveTo(10.0, 11.4);
    tubes.lineTo(10.0, 15.0);
    tubes.cubicTo(10.0, 20.5, 18.5, 20.5, 18.5, 15.0);
    tubes.lineTo(18.5, 13.6);
    painter.drawPath(tubes);
    // The chest piece is a ring above the tube's end; the tube stops at 13.6, just below the
    // ring's lower edge at 13.5.
    painter.drawEllipse(QPointF(18.5, 11.2), 2.3, 2.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The two ear tips are solid dots at the tops of the ear tubes.
    painter.drawEllipse(QPointF(5.5, 3.2), 1.4, 1.4);
    painter.drawEllipse(QPointF(14.5, 3.2), 1.4, 1.4);
}

void drawWrenchAndScrewdriverFill(QPainter& painter, const QColor& color) {
    painter.setBrush(Qt::NoBrush);
    // The screwdriver, from its tip at the top left to its handle at the bottom right.
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.0, 4.0), QPointF(13.0, 13.0));
    // A 5-unit round-capped line forms the screwdriver's handle, in line with its thin 1.8 shaft.
    painter.setPen(QPen(color, 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14.5, 14.5), QPointF(19.0, 19.0));
    // The wrench, its open jaw at the top right.
    QPainterPathStroker handle(QPen(Qt::black, 3.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shaft;
    shaft.moveTo(5.0, 19.0);
    shaft.lineTo(15.0, 9.0);
    QPainterPath head;
    head.addEllipse(QPointF(16.5, 7.5), 4.5, 4.5);
    QPainterPath jaw;
    jaw.moveTo(16.5, 7.5);
    jaw.lineTo(22.0, 2.0);
    const QPainterPathStroker cut(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::RoundCap));
    // The wrench's shaft is stroked into an area and joined with its round head, and the jaw's
    // slot is cut from the head. The result is filled, not stroked.
    painter.fillPath(handle.createStroke(shaft).united(head).subtracted(cut.createStroke(jaw)), color);
}

void drawBrain(QPainter& painter, const QColor& color) {
    QPainterPath outline;
    for (const QPointF& centre : {QPointF(7.8, 8.5), QPointF(7.8, 15.0), QPointF(16.2, 8.5), QPointF(16.2, 15.0)})
        outline.addEllipse(centre, 4.6, 4.6);
    outline.addEllipse(QPointF(12.0, 6.0), 3.6, 3.0);
    outline.addEllipse(QPointF(12.0, 18.0), 3.4, 2.8);
    // Simplifying merges the overlapping ellipses into one outline, so only the brain's outer edge
    // is stroked and not the arcs inside it.
    outline = outline.simplified();
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    QPainterPath folds;
    // A vertical line splits the halves, and two curves meet in the middle at y 11.8. Two smaller
    // curves mark folds in the upper left and lower right lobes.
    folds.moveTo(12.0, 3.5);
    folds.lineTo(12.0, 20.5);
    folds.moveTo(5.5, 11.8);
    folds.cubicTo(7.5, 10.8, 9.5, 12.8, 12.0, 11.8);
    folds.moveTo(18.5, 11.8);
    folds.cubicTo(16.5, 10.8, 14.5, 12.8, 12.0, 11.8);
    folds.moveTo(8.0, 5.8);
    folds.cubicTo(9.0, 7.0, 9.0, 8.0, 8.2, 9.0);
    folds.moveTo(16.0, 15.0);
    folds.cubicTo(15.0, 16.0, 15.0, 17.0, 16.0, 18.0);
    painter.drawPath(folds);
}

void drawCheckmarkSealFill(QPainter& painter, const QColor& color) {
    QPolygonF seal;
    constexpr int points = 24;
    for (int index = 0; index < points; ++index) {
        const qreal angle = qDegreesToRadians(index * 360.0 / points - 90.0);
        // Twenty-four corners alternate between radius 10.2 and 8.6, starting at the top, which
        // gives the seal twelve bumps.
        const qreal radius = index % 2 == 0 ? 10.2 : 8.6;
        seal << QPointF(12.0 + radius * qCos(angle), 12.0 + radius * qSin(angle));
    }
    QPainterPath shape;
    shape.addPolygon(seal);
    shape.closeSubpath();
    // The check is cut out of the seal, sized for a 20-unit box inside the grid.
    fillWithCutOut(painter, shape, checkPath(QRectF(2.0, 2.0, 20.0, 20.0)), 2.3, color);
}

void drawLightbulbFill(QPainter& painter, const QColor& color) {
    QPainterPath bulb;
    bulb.moveTo(8.6, 15.5);
    bulb.cubicTo(8.6, 13.0, 5.0, 11.8, 5.0, 8.8);
    bulb.cubicTo(5.0, 4.9, 8.1, 2.0, 12.0, 2.0);
    bulb.cubicTo(15.9, 2.0, 19.0, 4.9, 19.0, 8.8);
    bulb.cubicTo(19.0, 11.8, 15.4, 13.0, 15.4, 15.5);
    bulb.closeSubpath();
    // Two bands below the glass, the lower one narrower, added as separate subpaths and filled
    // with it.
    bulb.addRoundedRect(QRectF(8.6, 16.6, 6.8, 1.9), 0.9, 0.9);
    bulb.addRoundedRect(QRectF(9.4, 19.5, 5.2, 2.2), 1.1, 1.1);
    painter.fillPath(bulb, color);
}

void drawNetwork(QPainter& painter, const QColor& color) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath links;
    links.moveTo(12.0, 7.0);
    // The top box's stem drops to a horizontal link that runs from x 5 to 19. From its ends the
    // stems go down to the two lower boxes.
    links.lineTo(12.0, 12.0);
    links.moveTo(5.0, 17.0);
    links.lineTo(5.0, 12.0);
    links.lineTo(19.0, 12.0);
    links.lineTo(19.0, 17.0);
    painter.drawPath(links);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(8.5, 2.0, 7.0, 5.5), 1.4, 1.4);
    painter.drawRoundedRect(QRectF(1.5, 16.5, 7.0, 5.5), 1.4, 1.4);
    painter.drawRoundedRect(QRectF(15.5, 16.5, 7.0, 5.5), 1.4, 1.4);
}

void drawServerRack(QPainter& painter, const QColor& color) {
    // Three units 6 apart, each 5 tall, with a 1-unit gap between them. The pen and brush are set
    // afresh on each pass because the light and slot change them.
    for (const qreal top : {3.5, 9.5, 15.5}) {
        painter.setPen(QPen(color, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(3.0, top, 18.0, 5.0), 1.6, 1.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(6.5, top + 2.5), 1.0, 1.0);
        painter.drawRoundedRect(QRectF(13.0, top + 1.8, 5.0, 1.4), 0.7, 0.7);
    }
}

void drawLockShieldFill(QPainter& painter, const QColor& color) {
    QPainterPath shield;
    shield.moveTo(12.0, 2.0);
    shield.lineTo(20.0, 5.2);
    shield.lineTo(20.0, 11.0);
    shield.cubicTo(20.0, 16.0, 16.5, 19.6, 12.0, 22.0);
    shield.cubicTo(7.5, 19.6, 4.0, 16.0, 4.0, 11.0);
    shield.lineTo(4.0, 5.2);
    shield.closeSubpath();
    QPainterPath lock;
    lock.addRoundedRect(QRectF(8.6, 11.0, 6.8, 5.4), 1.0, 1.0);
    QPainterPath shackle;
    shackle.moveTo(10.0, 11.5);
    shackle.lineTo(10.0, 9.8);
    shackle.arcTo(QRectF(10.0, 7.8, 4.0, 4.0), 180.0, -180.0);
    shackle.lineTo(14.0, 11.5);
    const QPainterPathStroker stroke(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
    // The lock body and the stroked shackle are both removed from the shield, so the padlock shows
    // as a hole in the filled shield.
    painter.fillPath(shield.subtracted(lock.united(stroke.createStroke(shackle))), color);
}

// Symbols drawn to fit any square; returns false for a name it does not draw.
bool paintScalableSymbol(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color) {
    static const QStringList known{
        QStringLiteral("curlybraces"),       QStringLiteral("curlybraces.square"),    QStringLiteral("xmark.circle"),
        QStringLiteral("xmark.circle.fill"), QStringLiteral("checkmark.circle.fill"), QStringLiteral("eye"),
        QStringLiteral("eye.slash")};
    // Names outside the list return before anything is painted, which isKnown relies on when it
    // probes.
    if (!known.contains(symbol))
        return false;
    const qreal side = qMin(rect.width(), rect.height());
    // The largest square centred in `rect`; a wider or taller rect leaves equal margins on its
    // long sides.
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // The stroke follows the side, but never drops below one pixel. A 22-pixel side gives 2, and
    // an 8-pixel side gives 1 instead of about 0.73.
    const qreal line = qMax(1.0, side / 11.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // Inset by half a stroke, so an outline drawn on it stays inside the square.
    const QRectF inset = square.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    if (symbol == QLatin1String("curlybraces")) {
        painter.drawPath(
            bracesPath(QRectF(square.left() + side * 0.08, square.top() + side * 0.14, side * 0.84, side * 0.72)));
    } else if (symbol == QLatin1String("curlybraces.square")) {
        painter.drawRoundedRect(inset, side * 0.22, side * 0.22);
        // The inner braces use a lighter stroke than the rounded square around them.
        pen.setWidthF(line * 0.85);
        painter.setPen(pen);
        painter.drawPath(
            bracesPath(QRectF(square.left() + side * 0.24, square.top() + side * 0.28, side * 0.52, side * 0.44)));
    } else if (symbol == QLatin1String("xmark.circle")) {
        painter.drawEllipse(inset);
        painter.drawPath(crossPath(square.center(), side * 0.16));
    } else if (symbol == QLatin1String("xmark.circle.fill")) {
        QPainterPath disc;
        disc.addEllipse(square);
        // The cross is cut out slightly wider than the plain stroke so it stays readable against
        // the solid disc.
        fillWithCutOut(painter, disc, crossPath(square.center(), side * 0.16), line * 1.1, color);
    } else if (symbol == QLatin1String("checkmark.circle.fill")) {
        QPainterPath disc;
        disc.addEllipse(square);
        fillWithCutOut(painter, disc, checkPath(square), line * 1.2, color);
    } else if (symbol == QLatin1String("eye") || symbol == QLatin1String("eye.slash")) {
        QPainterPathStroker outline;
        outline.setWidth(line);
        outline.setJoinStyle(Qt::RoundJoin);
        outline.setCapStyle(Qt::RoundCap);
        // The eye spans the full width, less half a stroke on each side, and 64% of the height,
        // centred vertically.
        const QRectF eyeBox(square.left() + line / 2, square.top() + side * 0.18, side - line, side * 0.64);
        QPainterPath eye = outline.createStroke(eyePath(eyeBox));
        QPainterPath pupil;
        pupil.addEllipse(square.center(), side * 0.14, side * 0.14);
        eye = eye.united(pupil);
        if (symbol == QLatin1String("eye.slash")) {
            QPainterPath slash;
            slash.moveTo(square.left() + side * 0.14, square.top() + side * 0.08);
            slash.lineTo(square.right() - side * 0.14, square.bottom() - side * 0.08);
            // A gap around the slash, so it reads as lying across the eye.
            QPainterPathStroker gap;
            gap.setWidth(line * 3);
            gap.setCapStyle(Qt::FlatCap);
            // The gap is cut from the eye first and the slash stroke added after, so the slash
            // itself stays whole.
            eye = eye.subtracted(gap.createStroke(slash)).united(outline.createStroke(slash));
        }
        painter.fillPath(eye, color);
    }
    painter.restore();
    return true;
}

// A filled disc with a glyph cut out of it.
void drawDiscWithCutout(QPainter& painter, qreal s, const QColor& color, const QPainterPath& glyph, qreal stroke) {
    QPainterPath disc;
    // The disc is inset 6% on each side, which leaves room for antialiased edges within the
    // square.
    disc.addEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    const QPainterPathStroker stroker(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(disc.subtracted(stroker.createStroke(glyph)), color);
}

void drawCurlyBraces(QPainter& painter, qreal s, const QColor& color, bool filled) {
    const QRectF square(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    QPainterPath braces;
    // Side −1 draws the left brace and +1 the right. Each brace's spine is 13% of s from the
    // middle, and its tip points outward to 22%.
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
    // The filled form cuts the braces out of a solid rounded square. The outlined form strokes the
    // square, inset by half a stroke, and the braces on top.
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

void drawArrowRightCircleFill(QPainter& painter, qreal s, const QColor& color) {
    QPainterPath arrow;
    // Shaft and head are one path, stroked together and cut out of the disc by drawDiscWithCutout.
    arrow.moveTo(s * 0.3, s * 0.5);
    arrow.lineTo(s * 0.7, s * 0.5);
    arrow.moveTo(s * 0.53, s * 0.33);
    arrow.lineTo(s * 0.7, s * 0.5);
    arrow.lineTo(s * 0.53, s * 0.67);
    drawDiscWithCutout(painter, s, color, arrow, s * 0.09);
}

// A tray open at the top with an arrow leaving it upwards (share, export) or entering it (import).
void drawSquareAndArrow(QPainter& painter, const QColor& color, bool up) {
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tray;
    // The tray starts and ends at x 8 and x 16 on its top edge, leaving an opening around the
    // arrow's line at x 12.
    tray.moveTo(8.0, 9.5);
    tray.lineTo(6.5, 9.5);
    tray.quadTo(4.5, 9.5, 4.5, 11.5);
    tray.lineTo(4.5, 19.0);
    tray.quadTo(4.5, 21.0, 6.5, 21.0);
    tray.lineTo(17.5, 21.0);
    tray.quadTo(19.5, 21.0, 19.5, 19.0);
    tray.lineTo(19.5, 11.5);
    tray.quadTo(19.5, 9.5, 17.5, 9.5);
    tray.lineTo(16.0, 9.5);
    painter.drawPath(tray);
    // Up puts the tip above the tray at 2.5 with the wings below it. Down puts the tip inside the
    // tray at 15.5 with the wings above it.
    const qreal tip = up ? 2.5 : 15.5;
    const qreal tail = up ? 15.0 : 3.0;
    const qreal wing = up ? 3.5 : -3.5;
    painter.drawLine(QPointF(12.0, tail), QPointF(12.0, tip));
    painter.drawLine(QPointF(12.0, tip), QPointF(12.0 - 3.5, tip + wing));
    painter.drawLine(QPointF(12.0, tip), QPointF(12.0 + 3.5, tip + wing));
}

// A shield with a closed padlock on it.
void drawLockShield(QPainter& painter, const QColor& color) {
    QPainterPath shield;
    shield.moveTo(12.0, 2.5);
    shield.cubicTo(14.8, 4.3, 17.6, 5.1, 20.5, 5.3);
    shield.cubicTo(20.5, 13.6, 17.6, 18.6, 12.0, 21.5);
    shield.cubicTo(6.4, 18.6, 3.5, 13.6, 3.5, 5.3);
    shield.cubicTo(6.4, 5.1, 9.2, 4.3, 12.0, 2.5);
    shield.closeSubpath();
    painter.setPen(linePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(8.6, 11.0, 6.8, 5.4), 1.0, 1.0);
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    // A half arc over the top of the lock body forms the shackle, and two short legs join it to
    // the body.
    painter.drawArc(QRectF(9.7, 7.6, 4.6, 6.4), 0, 180 * 16);
    painter.drawLine(QPointF(9.7, 10.8), QPointF(9.7, 11.4));
    painter.drawLine(QPointF(14.3, 10.8), QPointF(14.3, 11.4));
}

// A keyboard: a filled rounded body with its keys cut out.
void drawKeyboardFill(QPainter& painter, qreal s, const QColor& color) {
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.04, s * 0.2, s * 0.92, s * 0.6), s * 0.1, s * 0.1);
    QPainterPath keys;
    const qreal key = s * 0.085;
    // Two rows of six keys, 0.13 s apart. The last key ends at 0.78 s + 0.085 s = 0.865 s, inside
    // the body's right edge at 0.96 s.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column)
            keys.addRoundedRect(QRectF(s * (0.13 + column * 0.13), s * (0.3 + row * 0.14), key, key), s * 0.02,
                                s * 0.02);
    }
    // The space bar is a wide key centred under the rows.
    keys.addRoundedRect(QRectF(s * 0.26, s * 0.59, s * 0.48, key), s * 0.02, s * 0.02);
    painter.fillPath(body.subtracted(keys), color);
}

void drawInfoCircleFill(QPainter& painter, qreal s, const QColor& color) {
    QPainterPath disc;
    disc.addEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    QPainterPath stem;
    stem.moveTo(s * 0.5, s * 0.46);
    stem.lineTo(s * 0.5, s * 0.71);
    const QPainterPathStroker stroker(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath dot;
    dot.addEllipse(QPointF(s * 0.5, s * 0.3), s * 0.06, s * 0.06);
    // The stem is stroked into an area and cut out, then the dot is removed from the same disc.
    painter.fillPath(disc.subtracted(stroker.createStroke(stem)).subtracted(dot), color);
}

void drawPlusCircle(QPainter& painter, const QColor& color) {
    drawCircleOutline(painter, color);
    // The plus arms reach 4.5 from the centre, well inside the circle of radius 9.5.
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.0, 7.5), QPointF(12.0, 16.5));
    painter.drawLine(QPointF(7.5, 12.0), QPointF(16.5, 12.0));
}

// Symbols drawn in a square of side s at the origin.
using SizedDrawer = std::function<void(QPainter&, qreal, const QColor&)>;

const std::map<QString, SizedDrawer>& sizedDrawers() {
    // Built once on first use; these drawers are given the side s and draw at the origin, with no
    // scaling by paint.
    static const std::map<QString, SizedDrawer> table{
        {QStringLiteral("arrow.right.circle.fill"), drawArrowRightCircleFill},
        {QStringLiteral("curlybraces.square.fill"),
         [](QPainter& painter, qreal s, const QColor& color) { drawCurlyBraces(painter, s, color, true); }},
        {QStringLiteral("keyboard.fill"), drawKeyboardFill},
        {QStringLiteral("info.circle.fill"), drawInfoCircleFill},
    };
    return table;
}

const std::map<QString, Drawer>& drawers() {
    // Built once on first use; every drawer here draws on the 24-unit grid, and paint scales it.
    // "gear" and "gearshape" share one drawer.
    static const std::map<QString, Drawer> table{
        {QStringLiteral("exclamationmark.triangle.fill"), drawTriangleWarning},
        {QStringLiteral("lock.open"), drawOpenLock},
        {QStringLiteral("internaldrive"), drawInternalDrive},
        {QStringLiteral("arrow.clockwise"), drawClockwiseArrow},
        {QStringLiteral("questionmark.circle"), drawQuestionCircle},
        {QStringLiteral("info.circle"), drawInfoCircle},
        {QStringLiteral("stethoscope"), drawStethoscope},
        {QStringLiteral("wrench.and.screwdriver.fill"), drawWrenchAndScrewdriverFill},
        {QStringLiteral("brain"), drawBrain},
        {QStringLiteral("checkmark.seal.fill"), drawCheckmarkSealFill},
        {QStringLiteral("lightbulb.fill"), drawLightbulbFill},
        {QStringLiteral("network"), drawNetwork},
        {QStringLiteral("server.rack"), drawServerRack},
        {QStringLiteral("lock.shield.fill"), drawLockShieldFill},
        {QStringLiteral("circle.dotted.circle.fill"), drawDottedCircleFill},
        {QStringLiteral("circle.fill"), drawCircleFill},
        {QStringLiteral("clock.arrow.circlepath"), drawClockArrowCirclepath},
        {QStringLiteral("doc.text"), drawDocText},
        {QStringLiteral("arrow.left.arrow.right"), drawArrowLeftArrowRight},
        {QStringLiteral("arrow.counterclockwise"), drawCounterclockwiseArrow},
        {QStringLiteral("arrow.triangle.2.circlepath"), drawArrowTriangleCirclepath},
        {QStringLiteral("gear"), drawGear},
        {QStringLiteral("gearshape"), drawGear},
        {QStringLiteral("lock.shield"), drawLockShield},
        {QStringLiteral("plus.circle"), drawPlusCircle},
        {QStringLiteral("tray.fill"), drawTrayFill},
        {QStringLiteral("pencil"), drawPencil},
        {QStringLiteral("trash"), drawTrash},
        {QStringLiteral("plus"), drawPlus},
        {QStringLiteral("magnifyingglass"), drawMagnifyingGlass},
        {QStringLiteral("doc.on.doc"), drawDocOnDoc},
        {QStringLiteral("x.squareroot"), drawSquareRootOfX},
        {QStringLiteral("chevron.up"),
         [](QPainter& painter, const QColor& color) { drawChevron(painter, color, true); }},
        {QStringLiteral("chevron.down"),
         [](QPainter& painter, const QColor& color) { drawChevron(painter, color, false); }},
        {QStringLiteral("star"), drawStar},
        {QStringLiteral("star.fill"), drawStarFill},
        {QStringLiteral("star.slash"), drawStarSlash},
        {QStringLiteral("text.badge.plus"), drawTextBadgePlus},
        // The backup pane's actions and notes.
        {QStringLiteral("square.and.arrow.up"),
         [](QPainter& painter, const QColor& color) { drawSquareAndArrow(painter, color, true); }},
        {QStringLiteral("square.and.arrow.down"),
         [](QPainter& painter, const QColor& color) { drawSquareAndArrow(painter, color, false); }},
        // The settings sheet's sections and messages.
        {QStringLiteral("checkmark"), drawCheckmark},
        {QStringLiteral("checkmark.circle"), drawCheckmarkCircle},
        {QStringLiteral("exclamationmark.triangle"), drawTriangleWarningOutline},
        {QStringLiteral("circle.lefthalf.filled"), drawCircleLeftHalfFilled},
        {QStringLiteral("sun.max.fill"), drawSunMaxFill},
        {QStringLiteral("moon.fill"), drawMoonFill},
        {QStringLiteral("doc.text.magnifyingglass"), drawDocTextMagnifyingGlass},
    };
    return table;
}

} // namespace

namespace SymbolImage {

bool isKnown(const QString& name) {
    // Scalable names appear in neither table; they are found by probing paintScalableSymbol.
    if (drawers().count(name) > 0 || sizedDrawers().count(name) > 0)
        return true;
    // The 1×1 pixmap only gives the painter a target. The probe really draws there for a known
    // scalable name.
    QPixmap probe(1, 1);
    QPainter painter(&probe);
    return paintScalableSymbol(painter, QRectF(0, 0, 1, 1), name, Qt::black);
}

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    // Scalable symbols come first, then the sized table, then the grid table. A name found in none
    // of them draws nothing.
    if (paintScalableSymbol(painter, rect, name, color))
        return;
    const qreal side = qMin(rect.width(), rect.height());
    if (const auto sized = sizedDrawers().find(name); sized != sizedDrawers().end()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The sized drawers get the side itself and scale their own coordinates, so only the
        // translation to the centred square is applied.
        painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
        sized->second(painter, side, color);
        painter.restore();
        return;
    }
    const auto found = drawers().find(name);
    if (found == drawers().end())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    // Maps the 24-unit grid onto the side: at 32 pixels each unit is 32 / 24 ≈ 1.33 pixels, and
    // line widths scale by the same factor.
    painter.scale(side / grid, side / grid);
    found->second(painter, color);
    painter.restore();
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    // A zero or negative size, or an unknown name, yields a null pixmap rather than an empty
    // image.
    if (size <= 0 || !isKnown(name))
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Measured in device pixels and rounded up. Size 16 at ratio 1.5 gives 24 pixels, and with the
    // ratio set the painter still works in 16 logical units.
    const int side = qCeil(size * ratio);
    QPixmap image(side, side);
    image.setDevicePixelRatio(ratio);
    // A transparent fill lets cut-out marks and the space around the symbol show what lies behind
    // the pixmap.
    image.fill(Qt::transparent);

    QPainter painter(&image);
    paint(painter, QRectF(0, 0, size, size), name, color);
    painter.end();
    return image;
}

} // namespace SymbolImage
