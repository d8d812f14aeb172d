#pragma once

#include "library/FilledShape.h"

#include <QWidget>

// A rounded card filled with a palette colour and outlined with another, holding other widgets
// (the notices and cards of the shortcut pane, the permission guide and the onboarding window).
class TintedCard : public QWidget {
public:
    struct Look {
        PaletteColor fill;
        PaletteColor outline; // none for no outline
        qreal radius = 10;
        qreal outlineWidth = 1;
    };

    explicit TintedCard(Look look, QWidget* parent = nullptr);

    void setLook(Look look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};
