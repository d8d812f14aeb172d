#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the control the keyboard arrives on in sight, the same for every window of the application: each
// scrolled holder around it (a scroll area, a list holding controls in its rows, a holder within a holder)
// scrolls just enough to show it whole, with what is drawn for it (a field's box and the name above it); a
// list shows its keyboard row. One larger than the holder shows its start, or fills the holder.
//
// The keyboard arrives in two ways only, so every other move of it leaves each holder where the user left it:
// - the keyboard's own: Tab, Shift+Tab, a shortcut or mnemonic, and a window or sheet giving its first control
//   the keyboard the first time it shows after being shown;
// - the program's own: `moveKeyboardTo`, which every place that moves the keyboard for the user calls (Clear's
//   first field, a header button handing it to the list below, a sheet's first field after its delay).
// The keyboard coming back (after another window, an alert, a menu) and following the pointer (a click, a
// stepper at its limit handing it to its other button) scroll nothing, and neither does Qt passing on the
// keyboard of a control being disabled.
class KeyboardFocusInSight : public QObject {
    Q_OBJECT

public:
    // Serves the whole application from now on (once is enough; the application owns it).
    static void install();

    // Gives `control` the keyboard and brings it into sight: the program moving the keyboard for the user.
    static void moveKeyboardTo(QWidget* control);

    // Scrolls every holder above `widget`, innermost first, until it shows as much of it as it can.
    static void bringIntoSight(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    bool keyboardArrives(QWidget* widget, Qt::FocusReason reason);

    // Windows shown and not given the keyboard since: the control that first takes it there arrives.
    QList<QPointer<QWidget>> m_newWindows;
    // Qt is passing on the keyboard of a control just disabled (a button busy with what it started).
    bool m_passingOn = false;
};
