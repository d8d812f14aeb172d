/*
 * Builds the side column's cards from stacked widgets. A SideCardSurface fills the rounded card
 * shape, and layOutSideCard stacks the header above a body that holds a divider and a scroll area.
 * A SideCardHeaderBar tints the header, clipped to the card's corners, and a SideCardFrame child
 * strokes the outline above all of them. All of these parts use sideCardShape, so the fill, the
 * clip and the outline follow the same rounded rectangle. SideCardCollapseButton keeps the chevron
 * it draws in a dynamic property that setCollapsed sets.
 */
#include "SideCard.h"

#include "FilledShape.h"
#include "SemanticStyle.h"
#include "core/SymbolImage.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

QPainterPath sideCardShape(const QRectF& rect) {
    QPainterPath shape;
    shape.addRoundedRect(rect, sideCardCornerRadius, sideCardCornerRadius);
    return shape;
}

QScrollArea* layOutSideCard(QWidget* card, QWidget* header, QWidget* body) {
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With its viewport unfilled, the scroll area lets the card's painted surface show through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(makeDivider(Qt::Horizontal, body));
    // Stretch 1 gives the scroll area all of the body's height that the divider does not take; the
    // body gets the same treatment in the card's layout below.
    bodyLayout->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(body, 1);
    return scroll;
}

void SideCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(sideCardShape(QRectF(rect())), palette().color(QPalette::Window));
}

void SideCardHeaderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QWidget* card = parentWidget();
    // The clip is the parent's full card shape placed at this bar's origin, so the bar's top
    // corners follow the card's curve only when the bar sits at its parent's top-left. The clip
    // reaches past the bar's bottom, so that edge stays square.
    painter.setClipPath(sideCardShape(QRectF(QPointF(0, 0), QSizeF(card->size()))));
    painter.fillRect(rect(), thinMaterialColor(palette()));
}

SideCardFrame::SideCardFrame(QWidget* card)
    : QWidget(card) {
    // Mouse events pass through the outline to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    card->installEventFilter(this);
    setGeometry(card->rect());
}

bool SideCardFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        // A child added later would stack above the outline, so the outline is raised again on
        // every added child and every resize.
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void SideCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Primary), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by half a pixel centres the 1-pixel stroke on pixel centres, inside
    // the widget.
    painter.drawPath(sideCardShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

SideCardCollapseButton::SideCardCollapseButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sets the up chevron before the first paint, since paintEvent reads the symbol from the
    // property.
    setCollapsed(false);
}

void SideCardCollapseButton::setCollapsed(bool collapsed) {
    setProperty("symbolName", collapsed ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
    update();
}

QSize SideCardCollapseButton::sizeHint() const {
    const int side = symbolSide();
    // Pads the symbol by 8 pixels on each side horizontally and 4 vertically: a 13-pixel caption
    // line gives 29 × 21.
    return {side + 16, side + 8};
}

void SideCardCollapseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.7);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(shape, withOpacity(QColor(128, 128, 128), 0.1));
    const int side = symbolSide();
    SymbolImage::paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side),
                       property("symbolName").toString(), toneColor(palette(), Tone::Secondary));
    if (hasFocus()) {
        painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
        // Insets the ring by half the 2-pixel pen's width so it stays inside the button.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

int SideCardCollapseButton::symbolSide() const {
    return QFontMetrics(textStyleFont(font(), TextStyle::Caption)).height();
}
