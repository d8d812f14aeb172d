#pragma once

#include <QTabBar>

// A tab bar drawn as a segmented control, like the other pickers of the settings sheet: one rounded
// track, the chosen tab on a raised face. It stays a tab bar for keyboard use and accessibility.
class SegmentedTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit SegmentedTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Only focus reached with the keyboard is drawn, not the focus a window hands its first control.
    bool m_showsFocus = false;
};
