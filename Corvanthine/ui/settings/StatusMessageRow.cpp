/*
 * Draws a settings message as a coloured symbol beside word-wrapped text, and tells the layout how
 * tall that text needs to be at a given width. setMessage stores the message, then asks for new
 * geometry and a repaint. heightForWidth and paintEvent both measure through textRect, so the
 * height the layout reserves and the text that gets painted come from the same wrap.
 */
#include "ui/settings/StatusMessageRow.h"

#include "ui/kit/SymbolImage.h"
#include "ui/kit/TonedWidgets.h"

#include <QPainter>

QColor successColor(const QPalette& palette) {
    // The system green is too light to read as text on a light surface.
    return isDarkPalette(palette) ? toneColor(palette, Tone::Green) : QColor(0x1E, 0x8E, 0x3E);
}

// On a dark palette this is the system red; on a light one it is a fixed, darker red, chosen the
// same way as successColor.
QColor errorColor(const QPalette& palette) {
    return isDarkPalette(palette) ? systemRed(palette) : QColor(0xD7, 0x26, 0x1E);
}

StatusMessageRow::StatusMessageRow(const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_look(look) {
    // A Minimum vertical policy with height-for-width lets the row grow by whole wrapped lines,
    // but never shrink below the height its text needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatusMessageRow::setMessage(const std::optional<StatusMessage>& message) {
    // An equal message returns early, so the row is not laid out or repainted again.
    if (message == m_message)
        return;
    m_message = message;
    setToolTip(message ? message->text : QString());
    // A new text can wrap to a different number of lines, so the layout must ask for the height
    // again.
    updateGeometry();
    update();
}

QString StatusMessageRow::symbol() const {
    if (!m_message)
        return {};
    return m_message->isError ? m_look.errorSymbol : m_look.successSymbol;
}

QFont StatusMessageRow::textFont() const {
    return textStyleFont(font(), m_look.style);
}

int StatusMessageRow::symbolSide() const {
    return QFontMetrics(textFont()).height();
}

QRect StatusMessageRow::textRect(int width) const {
    // The text starts after a square one line tall plus the spacing. For example, with a 16 px
    // line and a spacing of 8, a 300 px row gives left 24 and a text width of 276.
    const int left = symbolSide() + m_look.spacing;
    // The qMax keeps the wrap width positive when the row is narrower than the symbol column.
    const int textWidth = qMax(1, width - left);
    const QString text = m_message ? m_message->text : QString();
    // The very tall rectangle leaves the height open, so only the width decides where lines break.
    const QRect bounds = QFontMetrics(textFont()).boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text);
    return {left, 0, textWidth, bounds.height()};
}

int StatusMessageRow::heightForWidth(int width) const {
    if (!m_message)
        return m_look.minimumHeight;
    return qMax(m_look.minimumHeight, textRect(width).height());
}

QSize StatusMessageRow::sizeHint() const {
    // Before the row has been laid out its width can be 0, so the hint measures at no less than
    // 200 px.
    const int width = qMax(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize StatusMessageRow::minimumSizeHint() const {
    // A width of 0 lets the layout squeeze the row, while its height never drops below the look's
    // minimum.
    return {0, m_look.minimumHeight};
}

void StatusMessageRow::paintEvent(QPaintEvent*) {
    if (!m_message)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_message->isError ? errorColor(palette()) : successColor(palette());
    const QRect text = textRect(width());
    const int contentHeight = text.height();
    // When the minimum height is taller than the text, the block is centred in the row; qMax keeps
    // it from starting above the top.
    const int top = qMax(0, (height() - contentHeight) / 2);
    const QFontMetrics metrics(textFont());
    // The symbol stands beside the first line.
    const int side = symbolSide();
    // Through a pixmap: some symbols cut their mark out of what lies below them.
    painter.drawPixmap(QPointF(0, top + (metrics.height() - side) / 2.0),
                       SymbolImage::pixmap(symbol(), side, color, devicePixelRatioF()));
    painter.setFont(textFont());
    painter.setPen(color);
    painter.drawText(text.translated(0, top), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_message->text);
}
