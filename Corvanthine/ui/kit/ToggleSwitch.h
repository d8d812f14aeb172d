#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track, in the accent colour while on, with a round knob at the end
// it is switched to. A click, Space or an assistive tool's Toggle action flips it, and each of them
// emits switchedByUser once: the one signal a section acts on. A section shows a stored state with
// setCheckedQuietly, which emits no switchedByUser.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    void setCheckedQuietly(bool checked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void switchedByUser(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_settingQuietly = false;
};
