#pragma once

#include <QPushButton>

// The filled, accent-coloured button of a sheet's main action.
class ProminentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
