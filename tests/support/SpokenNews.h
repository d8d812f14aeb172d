#pragma once

#include "ui/accessibility/SpokenNotification.h"

#include <QAccessible>
#include <QEvent>
#include <QStringList>

// What a screen reader is told through a status message: the name its reader gives each time it comes into
// sight, as that is when a screen reader speaks it; oldest first.
class SpokenNews : public QObject {
public:
    explicit SpokenNews(SpokenNotification* notification) { notification->installEventFilter(this); }

    QStringList told;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            told.append(QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name));
        return false;
    }
};
