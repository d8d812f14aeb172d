#pragma once

#include "library/FilledShape.h"
#include "library/SemanticStyle.h"

#include <QLabel>

// A plain-text label whose colour is taken from the palette of the surface below whenever that
// changes, for colours that are no tone of the text (the greens of success and of the terminal).
class PaletteLabel : public QLabel {
public:
    PaletteLabel(const QString& text, TextStyle style, QFont::Weight weight, PaletteColor color,
                 QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    PaletteColor m_color;
    bool m_applying = false;
};
