#pragma once

#include "ui/kit/Card.h"

#include <QPushButton>

// The filled, accent-coloured button of a sheet's main action (Create, Save, Copy, Restore): the shape
// the style gives the buttons beside it (height, corners, outline), filled with the accent, its text in
// the text colour on the accent. Disabled, it is an ordinary greyed button. It may carry a symbol.
class ProminentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Shows the named symbol (see SymbolImage) before the text, in the text's colour.
    void setSymbol(const QString& symbol);
    // Another fill than the accent colour (red for a destructive action).
    void setFill(PaletteColor fill) { m_fill = std::move(fill); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor ink() const;
    void refreshSymbol();

    QString m_symbol;
    PaletteColor m_fill;
};
