#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track, in the accent colour while on, with a round knob at the end
// it is switched to. A click or Space flips it.
class ToggleSwitch : public QAbstractButton {
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
