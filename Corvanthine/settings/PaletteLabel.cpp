/*
 * A plain-text label in a chosen text style whose colour is computed by m_color from the palette
 * of its parent. The colour is set when the label is built and again after any palette change or
 * reparenting.
 */
#include "PaletteLabel.h"

#include <QEvent>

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
    // Reparenting changes the surface whose palette the colour is read from.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColor();
}

// setPalette below sends this label a PaletteChange, which calls applyColor again; m_applying
// stops that nested call.
void PaletteLabel::applyColor() {
    // Derived from the surface's palette, not from this label's own, which holds the colour already.
    if (m_applying)
        return;
    // A label with no parent falls back to its own palette.
    const QColor color = m_color(parentWidget() ? parentWidget()->palette() : palette());
    // An unchanged colour skips setPalette, so no further PaletteChange is sent.
    if (palette().color(QPalette::WindowText) == color)
        return;
    m_applying = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, color);
    setPalette(own);
    m_applying = false;
}
