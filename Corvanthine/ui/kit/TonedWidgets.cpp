/*
 * Maps palettes to colours and keeps labels and icons coloured from them. A PaletteColor is a
 * function of a palette. PaletteLabel applies its result to its own palette when it is made, and
 * again on each palette or parent change. TonedLabel builds that function from a tone, and
 * SymbolIcon calls its function at each paint.
 */
#include "ui/kit/TonedWidgets.h"

#include "ui/kit/SymbolImage.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

PaletteColor paletteTone(Tone tone) {
    // The tone is captured by value, so the function can be called after this returns.
    return [tone](const QPalette& palette) { return toneColor(palette, tone); };
}

QColor systemRed(const QPalette& palette) {
    // Two fixed reds: one for a dark palette, one for a light.
    return isDarkPalette(palette) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

QColor quaternaryFill(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.1);
}

QColor systemPurple(const QPalette& palette) {
    return isDarkPalette(palette) ? QColor(0xBF, 0x5A, 0xF2) : QColor(0xAF, 0x52, 0xDE);
}

QColor systemOrange(const QPalette& palette) {
    const QColor orange = isDarkPalette(palette) ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
    // Its warning symbols are seen at 3:1 on the window and on the cards it tints (a light palette's orange
    // is a shade deeper for that).
    const QColor tint = composited(withOpacity(orange, 0.12), palette.color(QPalette::Window));
    return readableOn(orange, tint, minimumSymbolContrast);
}

PaletteLabel::PaletteLabel(const QString& text, TextStyle style, QFont::Weight weight, PaletteColor color,
                           QWidget* parent)
    : QLabel(parent)
    , m_color(std::move(color)) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(textStyleFont(font(), style, weight));
    applyColor();
}

void PaletteLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A parent change is handled too, since the colour is taken from the new parent's palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColor();
}

void PaletteLabel::setColor(PaletteColor color) {
    m_color = std::move(color);
    applyColor();
}

void PaletteLabel::applyColor() {
    // The colour is derived from the palette of the surface below, not from this label's own
    // palette, which holds the derived colour already.
    if (m_applying)
        return;
    const QPalette base = parentWidget() ? parentWidget()->palette() : palette();
    const QColor color = m_color(base);
    // When the colour already matches, setPalette is skipped and no PaletteChange is sent.
    if (palette().color(QPalette::WindowText) == color)
        return;
    m_applying = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, color);
    // Text is set as well as WindowText, so either role draws in the derived colour.
    own.setColor(QPalette::Text, color);
    setPalette(own);
    m_applying = false;
}

TonedLabel::TonedLabel(const QString& text, TextStyle style, QFont::Weight weight, Tone tone, QWidget* parent)
    : PaletteLabel(text, style, weight, paletteTone(tone), parent)
    , m_tone(tone) {}

void TonedLabel::setTone(Tone tone) {
    m_tone = tone;
    setColor(paletteTone(tone));
}

SymbolIcon::SymbolIcon(const QString& symbol, int size, PaletteColor color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(std::move(color)) {
    setFixedSize(size, size);
    setProperty("symbolName", symbol);
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour comes from the icon's own palette, not its parent's as in PaletteLabel.
    SymbolImage::paint(painter, QRectF(rect()), m_symbol, m_color(palette()));
}
