#pragma once

#include "ui/kit/Card.h"
#include "ui/kit/SemanticStyle.h"

#include <QLabel>
#include <QWidget>
#include <functional>

// Small building blocks of the sheets (the version history, the prompt editor). Every colour is taken from the palette
// when it is used, so the sheet follows the appearance as it changes.

// A tone as a palette colour, read from the palette of the widget it is drawn on.
PaletteColor paletteTone(Tone tone);

// The red of removed text and the grey fill of badges, chips and sections.
QColor systemRed(const QPalette& palette);
QColor quaternaryFill(const QPalette& palette);
// The purple and orange of the onboarding window's cards and the permission warnings (the orange's symbols
// seen at 3:1 on the window and on its tint).
QColor systemPurple(const QPalette& palette);
QColor systemOrange(const QPalette& palette);

// A plain-text label in a text style and a colour of the palette of the widget it lies on.
class PaletteLabel : public QLabel {
public:
    PaletteLabel(const QString& text, TextStyle style, QFont::Weight weight, PaletteColor color,
                 QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void setColor(PaletteColor color);

private:
    void applyColor();

    PaletteColor m_color;
    bool m_applying = false;
};

// A plain-text label in a text style and a tone of the palette of the widget it lies on.
class TonedLabel : public PaletteLabel {
public:
    TonedLabel(const QString& text, TextStyle style, QFont::Weight weight, Tone tone, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }
    void setTone(Tone tone);

private:
    Tone m_tone;
};

// A symbol image alone, `size` pixels square, in a palette colour.
class SymbolIcon : public QWidget {
public:
    SymbolIcon(const QString& symbol, int size, PaletteColor color, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    PaletteColor m_color;
};
