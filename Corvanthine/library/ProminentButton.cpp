#include "ProminentButton.h"

#include "SemanticStyle.h"
#include "core/SymbolImage.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

void ProminentButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    setProperty("symbolName", symbol);
    refreshSymbol();
}

QPalette ProminentButton::filledPalette() const {
    QPalette filled = palette();
    const QColor accent = toneColor(palette(), Tone::Accent);
    const QColor ink = palette().color(QPalette::Active, QPalette::HighlightedText);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        filled.setColor(group, QPalette::Button, accent);
        filled.setColor(group, QPalette::ButtonText, ink);
    }
    // Disabled, it is an ordinary greyed button.
    filled.setColor(QPalette::Disabled, QPalette::Button, palette().color(QPalette::Disabled, QPalette::Button));
    return filled;
}

void ProminentButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = filledPalette();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void ProminentButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        refreshSymbol();
}

void ProminentButton::refreshSymbol() {
    if (m_symbol.isEmpty())
        return;
    const QPalette filled = filledPalette();
    const int side = fontMetrics().height() - 2;
    const QColor ink = filled.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    setIcon(QIcon(SymbolImage::pixmap(m_symbol, side, ink, devicePixelRatioF())));
    setIconSize(QSize(side, side));
}
