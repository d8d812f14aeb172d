#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the control the keyboard arrives on in sight, the same for every window of the application: each
// scrolled holder around it (a scroll area, a list holding controls in its rows, a holder within a holder)
// scrolls just enough to show it whole, as a list scrolls to its current row; one larger than the holder shows
// its start, or fills the holder. The keyboard arrives by Tab or Shift+Tab, a shortcut or mnemonic, the program
// moving it (a row that went and passed it on, a search run), or a window or sheet taking it the first time.
//
// Where the user left a holder is kept whenever the keyboard does not arrive but comes back, or follows the
// pointer:
// - a control taking the keyboard again after its window lost it (another program, a sheet or alert over it),
//   after a menu or popup closed, or after it was disabled for a while (a button busy with what it started);
// - anything a mouse press moves the keyboard to in its window, until the release has been handled: the control
//   pressed is under the pointer, and a scroll would move it away (a button that passes the keyboard on as it
//   disables itself, a stepper at its limit handing it to its other button).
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

    // A key or mouse button pressed in `window`; `pressedWindow` is it for a mouse button, else null.
    void noteUserInput(QWidget* window, QWidget* pressedWindow);
    void endPressOnceReleased();
    void noteFocusLeft(QWidget* widget, Qt::FocusReason reason);
    bool keyboardArrives(QWidget* widget, Qt::FocusReason reason);

    // The window a mouse button went down in, until its release has been handled.
    QPointer<QWidget> m_pressedWindow;
    bool m_pressEnding = false;
    // Controls that lost the keyboard for a while, not by the user's choice, and may take it back; forgotten
    // once the user presses a key or a mouse button in their window.
    QList<QPointer<QWidget>> m_away;
};
