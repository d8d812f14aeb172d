/*
 * Builds the layout shared by the collapsible side cards and the chevron button in their headers.
 * layOutSideCard stacks the header over a body that holds a divider and a vertical scroll area.
 * The button keeps its chevron name in a dynamic property that setCollapsed writes and paintEvent
 * reads, sizing itself from the caption font.
 */
#include "ui/editor/SideCard.h"

#include "ui/accessibility/ReadingStop.h"
#include "ui/kit/Card.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

QScrollArea* layOutSideCard(Card* card, QWidget* header, QWidget* body, const QString& title) {
    // The scroll area is a child of the body, so hiding the body on collapse hides the scroll area
    // with it.
    auto* scroll = new ScrollArea(body);
    makeReadingStop(scroll, title);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content widget follow the viewport's size; with the horizontal bar off, its width
    // always follows the card's.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Leaves the viewport unfilled, so the card's background shows through behind the content.
    scroll->viewport()->setAutoFillBackground(false);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(makeDivider(Qt::Horizontal, body));
    bodyLayout->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // Stretch 1 gives the body all the height the header leaves over.
    layout->addWidget(body, 1);
    return scroll;
}

SideCardCollapseButton::SideCardCollapseButton(QWidget* parent)
    : QAbstractButton(parent) {
    // Tab focus only: a click toggles the card without taking focus from the editor.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sets the chevron property before the first paint, which reads it.
    setCollapsed(false);
}

void SideCardCollapseButton::setCollapsed(bool collapsed) {
    setProperty("symbolName", collapsed ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
    update();
}

QSize SideCardCollapseButton::sizeHint() const {
    const int side = symbolSide();
    // Padding around the symbol: with a caption line height of 13, the hint is 29 by 21.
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
        // Inset by one pixel so the two-pixel focus ring stays inside the widget's rectangle.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

int SideCardCollapseButton::symbolSide() const {
    return QFontMetrics(textStyleFont(font(), TextStyle::Caption)).height();
}
