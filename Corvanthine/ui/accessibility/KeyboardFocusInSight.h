#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the control the keyboard lands on in sight, the same for every window of the application: each scrolled
// holder around it (a scroll area, a list holding controls in its rows, a holder within a holder) scrolls just
// enough to show it whole, as a list scrolls to its current row; one larger than the holder shows its start, or
// fills the holder. However the keyboard came there: Tab or Shift+Tab, from outside the holder, a window or sheet
// taking the keyboard, a row that went and passed the keyboard on. A click is left where it is: the pointer is on
// what it clicked already, and a scroll between press and release would move the control from under it; so is a
// window coming back to a control last chosen by the pointer.
class KeyboardFocusInSight : public QObject {
    Q_OBJECT

public:
    // Serves the whole application from now on (once is enough; the application owns it).
    static void install();

    // Scrolls every holder above `widget`, innermost first, until it shows as much of it as it can.
    static void bringIntoSight(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // The control last given the keyboard by a click.
    QPointer<QWidget> m_clicked;
};
