#include "ui/accessibility/SpokenNotification.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* spokenNotificationFactory(const QString&, QObject* object) {
    auto* message = qobject_cast<SpokenNotification*>(object);
    return message ? new QAccessibleWidget(message, QAccessible::Notification) : nullptr;
}

} // namespace

SpokenNotification::SpokenNotification(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    QAccessible::installFactory(spokenNotificationFactory);
    // Shown to a screen reader only: the window system never maps it, and closing it quits nothing.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SpokenNotification::announce(const QString& message, const QRect& area) {
    QWidget* owner = parentWidget();
    const QRect place = area.isEmpty() ? owner->rect() : area;
    setGeometry(QRect(owner->mapToGlobal(place.topLeft()), place.size()));
    setAccessibleName(message);
    hide();
    show();
}
