#include "ui/accessibility/SpokenNotification.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* spokenNotificationFactory(const QString&, QObject* object) {
    auto* message = qobject_cast<SpokenNotification*>(object);
    return message ? new QAccessibleWidget(message, QAccessible::Notification) : nullptr;
}

} // namespace

SpokenNotification::SpokenNotification(QWidget* parent)
    : QWidget(parent) {
    QAccessible::installFactory(spokenNotificationFactory);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SpokenNotification::announce(const QString& message) {
    setAccessibleName(message);
    hide();
    show();
}
