#pragma once

#include <QPushButton>

// The filled, accent-coloured button of a sheet's main action (Create, Save, Copy, Restore). The style
// draws it like any other button, so it has the height, corners and focus ring of the buttons beside
// it; only its fill is the accent and its text the text on the accent. It may carry a symbol.
class ProminentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Shows the named symbol (see SymbolImage) before the text, in the text's colour.
    void setSymbol(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPalette filledPalette() const;
    void refreshSymbol();

    QString m_symbol;
};
