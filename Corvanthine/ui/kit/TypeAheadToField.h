#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class KeysForWaitingWindow;
class QKeyEvent;
class QWidget;

// Keys typed straight after the key that opens a sheet meant for typing all go to the sheet's first field,
// in the order typed. Until the window manager gives the new sheet the keyboard, keys still arrive at the
// window beneath it (and a sheet may give its field the keyboard a moment after it shows): from the sheet's
// showing on, every key press and release that reaches another window of the application, or the sheet
// before the field has the keyboard, is held and handed to the field once the field has it. Where the
// window system's keys for a blocked window never reach the application's event filters (Qt drops them),
// the platform's redirect holds them and brings them to the sheet. The catching ends once the field has
// the keyboard and a key comes to it directly or the keyboard leaves it, when the sheet hides, or after
// a short safety time (whatever is held then goes to the field as it is).
class TypeAheadToField : public QObject {
    Q_OBJECT

public:
    static constexpr int safetyMilliseconds = 2000;

    // Set up in the sheet's constructor; `field` is the widget inside `sheet` that takes the typing.
    TypeAheadToField(QWidget* sheet, QWidget* field);
    ~TypeAheadToField() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void finish();
    void handOver();
    bool fieldHasKeyboard() const;
    // Whether a key event sent to `receiver` is one to hold rather than pass on.
    bool isHeld(QObject* receiver) const;

    QWidget* m_sheet;
    QPointer<QWidget> m_field;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    std::unique_ptr<KeysForWaitingWindow> m_windowSystemKeys;
    QTimer m_safetyTime;
    bool m_started = false;
    bool m_catching = false;
    bool m_handingOver = false;
    bool m_fieldHadKeyboard = false;
};
