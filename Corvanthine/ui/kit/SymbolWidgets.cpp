/*
 * Measures and draws a symbol followed by text for three widgets. contentSize and paintContent use
 * the same font and the same symbol side, so a size hint and the painting agree: the symbol, then
 * spacing, then the text's advance, centred as one block in the area. SymbolLabel draws the block
 * as it is. SymbolButton fades it when disabled or pressed, may set it on a tinted capsule, and
 * draws a focus ring in a 2-pixel margin. SymbolPushButton lets the style draw a standard button
 * and swaps in the tinted symbol as its icon at each paint.
 */
#include "ui/kit/SymbolWidgets.h"

#include "ui/kit/SymbolImage.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QFont contentFont(const QWidget& widget, const SymbolContent& content) {
    return textStyleFont(widget.font(), content.style, content.weight);
}

// Symbols stand a little taller than the text's capitals, as they do beside text.
int symbolSide(const QFontMetrics& metrics) {
    // E.g. a line height of 17 gives a side of 16.
    return qRound(metrics.height() * 0.95);
}

QSize contentSize(const QWidget& widget, const SymbolContent& content) {
    const QFontMetrics metrics(contentFont(widget, content));
    // The spacing counts only when both a symbol and a text are present.
    int width = 0;
    if (!content.symbol.isEmpty())
        width += symbolSide(metrics);
    if (!content.text.isEmpty()) {
        if (!content.symbol.isEmpty())
            width += content.spacing;
        width += metrics.horizontalAdvance(content.text);
    }
    return {width, metrics.height()};
}

void paintContent(QPainter& painter, const QWidget& widget, const SymbolContent& content, const QRect& area,
                  const QColor& color) {
    const QFont font = contentFont(widget, content);
    const QFontMetrics metrics(font);
    const QSize size = contentSize(widget, content);
    // The block is centred across the area; an area narrower than the content gives a negative
    // offset, so the content reaches past both edges.
    int x = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - metrics.height()) / 2;
    if (!content.symbol.isEmpty()) {
        const int side = symbolSide(metrics);
        // Centred on the middle of the lower-case letters, where the eye expects it beside text.
        const qreal middle = top + metrics.ascent() - metrics.xHeight() / 2.0;
        SymbolImage::paint(painter, QRectF(x, middle - side / 2.0, side, side), content.symbol, color);
        x += side + content.spacing;
    }
    if (!content.text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(color);
        // The text's rectangle starts after the symbol and ends at the area's right edge.
        painter.drawText(QRect(x, top, area.right() - x + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         content.text);
    }
}

} // namespace

SymbolLabel::SymbolLabel(const SymbolContent& content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    // Fixed both ways, so layouts give it exactly its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolLabel::sizeHint() const {
    return contentSize(*this, m_content);
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintContent(painter, *this, m_content, rect(), toneColor(palette(), m_content.tone));
}

SymbolButton::SymbolButton(const SymbolContent& content, QWidget* parent)
    : QAbstractButton(parent)
    , m_content(content) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button's own text is set for its accessible name; the drawing comes from the content.
    setText(content.text);
}

void SymbolButton::setContent(const SymbolContent& content) {
    m_content = content;
    setText(content.text);
    // updateGeometry makes a layout ask for the new size hint.
    updateGeometry();
    update();
}

void SymbolButton::setCapsule(const Capsule& capsule) {
    m_capsule = capsule;
    updateGeometry();
    update();
}

QSize SymbolButton::sizeHint() const {
    QSize size = contentSize(*this, m_content);
    if (m_capsule)
        size = size.grownBy(m_capsule->padding);
    // Room for the keyboard focus ring.
    return size.grownBy(QMargins(2, 2, 2, 2));
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button is drawn faded, a pressed one a little less so.
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown())
        painter.setOpacity(0.7);

    // The body stays inside the 2-pixel margin in which the focus ring is drawn.
    const QRectF body = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Without a capsule, the radius of 4 only shapes the focus ring.
    const qreal radius = m_capsule ? m_capsule->radius : 4;
    if (m_capsule) {
        QPainterPath capsule;
        capsule.addRoundedRect(body, radius, radius);
        painter.fillPath(capsule, withOpacity(toneColor(palette(), m_capsule->tone), m_capsule->opacity));
    }
    // toRect rounds the body to whole pixels before the capsule's padding is taken off.
    const QRect area = m_capsule ? body.toRect().marginsRemoved(m_capsule->padding) : body.toRect();
    paintContent(painter, *this, m_content, area, toneColor(palette(), m_content.tone));

    if (hasFocus()) {
        // The ring is drawn at full opacity, even on a faded or pressed button.
        painter.setOpacity(1.0);
        painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 1, radius + 1);
    }
}

SymbolPushButton::SymbolPushButton(const QString& symbol, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_symbol(symbol) {
    // The symbol's name is also readable through Qt's property system.
    setProperty("symbolName", symbol);
    // Reserves the symbol's room in the size hint; the symbol itself is drawn in paintEvent.
    setIconSize(QSize(symbolSize, symbolSize));
    QPixmap room(symbolSize, symbolSize);
    room.fill(Qt::transparent);
    setIcon(QIcon(room));
}

void SymbolPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The group is picked from the enabled state, so the symbol takes the text's colour; a new
    // icon is made at each paint, but its engine's pixmaps come from the cache.
    const QColor ink = option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    option.icon = SymbolImage::icon(m_symbol, ink);
    painter.drawControl(QStyle::CE_PushButton, option);
}
