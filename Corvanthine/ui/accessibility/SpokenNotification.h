#pragma once

#include <QWidget>

// What a screen reader hears of a short message that appears without taking the keyboard focus (a
// toast): an object of the notification role, named by the message, over the message's place. A
// screen reader speaks a notification as it comes into sight, so each announce() shows it anew. It is a
// window of the application that is never put on the screen, as a desktop notification is one of its
// own: a screen reader tells the window around a notification before the message (a dialog with all its
// captions), which would bury the message. It goes out of sight as its owner does.
class SpokenNotification : public QWidget {
    Q_OBJECT

public:
    // Lives as long as `owner`, the widget whose message it tells.
    explicit SpokenNotification(QWidget* owner);

    // Says `message`, placed over `area` of the owner (the whole owner when empty); nothing while the owner
    // is out of sight, whose message it would tell after the owner had gone.
    void announce(const QString& message, const QRect& area = {});
    // Says `message` unless it is what it says already: a result told once however long the typing goes on.
    void announceIfNew(const QString& message);
    // Out of a screen reader's sight until the next announcement.
    void withdraw() { hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
