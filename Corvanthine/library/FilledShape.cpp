/*
 * Paints a widget as a shape filled with a colour its PaletteColor function picks from the current
 * palette, so the fill follows palette changes. makeDivider uses it for one-pixel separator lines.
 */
#include "FilledShape.h"

#include "SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>

FilledShape::FilledShape(PaletteColor fill, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_radius(radius) {}

void FilledShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Zero radius fills square corners with no antialiasing.
    if (m_radius == 0) {
        painter.fillRect(rect(), m_fill(palette()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // A negative radius means half the height, a pill: 20 px tall gives radius 10.
    const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, m_fill(palette()));
}

QWidget* makeDivider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new FilledShape(separatorColor, 0, parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}
