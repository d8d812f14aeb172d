#pragma once

#include <QWidget>

// What a screen reader hears of a short message that appears without taking the keyboard focus (a
// toast): an object of the notification role, named by the message, over the message's place. A
// screen reader speaks a notification as it comes into sight, so each announce() shows it anew; it
// draws nothing and lets every click through.
class SpokenNotification : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotification(QWidget* parent);

    void announce(const QString& message);
    // Out of a screen reader's sight until the next announcement.
    void withdraw() { hide(); }
};
