#pragma once

#include "FilledShape.h"

#include <QPushButton>

// The filled, accent-coloured button of a sheet's main action.
class ProminentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Another fill than the accent colour (red for a destructive action).
    void setFill(PaletteColor fill) { m_fill = std::move(fill); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteColor m_fill;
};
