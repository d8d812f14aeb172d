#include "ui/kit/ProminentButton.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

void ProminentButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    setProperty("symbolName", symbol);
    refreshSymbol();
}

QColor ProminentButton::ink() const {
    return palette().color(QPalette::Active, QPalette::HighlightedText);
}

void ProminentButton::paintEvent(QPaintEvent* event) {
    // Disabled, it is an ordinary greyed button.
    if (!isEnabled()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);

    // The style draws the button as it draws its neighbours, and that shape is filled with the accent:
    // the same height, corners and outline, in one solid colour.
    const qreal ratio = devicePixelRatioF();
    QImage shape(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &shapePainter, this);
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QColor accent = m_fill ? m_fill(palette()) : toneColor(palette(), Tone::Accent);
        shapePainter.fillRect(rect(), isDown() ? accent.darker(115) : accent);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shape);

    // Keyboard focus shows as a ring inside the fill, where the style would change the outline.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Two pixels of the label's colour, which stands out on the fill as the accent ring does elsewhere.
        painter.setPen(QPen(ink(), 2));
        const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.drawRoundedRect(ring, 2.5, 2.5);
    }

    option.palette.setColor(QPalette::ButtonText, ink());
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}

void ProminentButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        refreshSymbol();
}

void ProminentButton::refreshSymbol() {
    if (m_symbol.isEmpty())
        return;
    const int side = fontMetrics().height() - 2;
    const QColor color = isEnabled() ? ink() : palette().color(QPalette::Disabled, QPalette::ButtonText);
    setIcon(SymbolImage::icon(m_symbol, color));
    setIconSize(QSize(side, side));
}
