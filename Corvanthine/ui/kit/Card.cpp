/*
 * Draws a card from its Look: a fill and an outline taken from the palette when painted, a corner
 * radius or the capsule value, an outline width and the edges kept square. The static factories
 * build the shared looks. setLook sets the contents margins to the outline width rounded up, so
 * children clear the outline. shape() builds the filled outline, squared where asked; paintEvent
 * fills it, and children can clip to it.
 */
#include "ui/kit/Card.h"

#include <QPainter>
#include <QtMath>

namespace {

// The capsule value becomes half the current height, so a chip stays round at any height; 24 px
// high gives 12.
qreal cornerRadiusFor(const Card::Look& look, const QRectF& rect) {
    return look.radius == Card::capsule ? rect.height() / 2.0 : look.radius;
}

} // namespace

Card::Look Card::raised() {
    return {[](const QPalette& palette) { return palette.color(QPalette::Base); }, {}};
}

// The same colour fills the card at 8 % opacity and outlines it at 25 %.
Card::Look Card::tinted(PaletteColor color) {
    return {[color](const QPalette& palette) { return withOpacity(color(palette), 0.08); },
            [color](const QPalette& palette) { return withOpacity(color(palette), 0.25); }};
}

Card::Look Card::side() {
    return {[](const QPalette& palette) { return palette.color(QPalette::Window); },
            [](const QPalette& palette) { return withOpacity(toneColor(palette, Tone::Primary), 0.1); }};
}

Card::Look Card::sideHeader() {
    // The header's radius is the side card's radius less that card's outline width, so its corners
    // sit inside that outline. Squaring the bottom edge lets it meet the card's body flat.
    return {thinMaterialColor, {}, cardCornerRadius - side().outlineWidth, 1, Qt::BottomEdge};
}

Card::Look Card::filled(PaletteColor fill, qreal radius) {
    return {std::move(fill), {}, radius};
}

Card::Card(Look look, QWidget* parent)
    : QWidget(parent) {
    setLook(std::move(look));
}

void Card::setLook(Look look) {
    m_look = std::move(look);
    // A width of 1.5 gives an inset of 2, so children never overlap a fractional stroke.
    const int inset = m_look.outline ? qCeil(m_look.outlineWidth) : 0;
    setContentsMargins(inset, inset, inset, inset);
    update();
}

QPainterPath Card::shape() const {
    const QRectF edge(rect());
    QPainterPath path;
    const qreal radius = cornerRadiusFor(m_look, edge);
    if (radius == 0) {
        path.addRect(edge);
        return path;
    }
    path.addRoundedRect(edge, radius, radius);
    // Each squared edge adds a rectangle over that half of the card, which fills out the rounded
    // corners on that side. Winding fill and simplified() merge the overlapping pieces into one
    // outline.
    if (m_look.squareEdges) {
        const qreal w = edge.width(), h = edge.height();
        if (m_look.squareEdges & Qt::TopEdge)
            path.addRect(QRectF(0, 0, w, h / 2));
        if (m_look.squareEdges & Qt::BottomEdge)
            path.addRect(QRectF(0, h / 2, w, h - h / 2));
        if (m_look.squareEdges & Qt::LeftEdge)
            path.addRect(QRectF(0, 0, w / 2, h));
        if (m_look.squareEdges & Qt::RightEdge)
            path.addRect(QRectF(w / 2, 0, w - w / 2, h));
        path.setFillRule(Qt::WindingFill);
        path = path.simplified();
    }
    return path;
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal radius = cornerRadiusFor(m_look, QRectF(rect()));
    // With no corners and no outline, a plain rectangle fill does the job, without antialiasing.
    if (radius == 0 && !m_look.outline) {
        if (m_look.fill)
            painter.fillRect(rect(), m_look.fill(palette()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look.fill)
        painter.fillPath(shape(), m_look.fill(palette()));
    if (m_look.outline) {
        // A pen is centred on its path, so insetting the line by half the width keeps the whole
        // stroke inside the card. Shrinking the radius by the same half keeps the line's corners
        // concentric with the fill: radius 10 and width 2 give a line radius of 9.
        const qreal half = m_look.outlineWidth / 2;
        const QRectF line = QRectF(rect()).adjusted(half, half, -half, -half);
        const qreal lineRadius = qMax<qreal>(0, radius - half);
        painter.setPen(QPen(m_look.outline(palette()), m_look.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(line, lineRadius, lineRadius);
    }
}

QWidget* makeDivider(Qt::Orientation orientation, QWidget* parent) {
    // A divider is a card with no corners, filled with the separator colour, 1 px thick across its
    // orientation.
    auto* line = new Card(Card::filled(separatorColor, 0), parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}
