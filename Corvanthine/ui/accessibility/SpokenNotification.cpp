#include "ui/accessibility/SpokenNotification.h"

#include <QAccessibleWidget>
#include <QEvent>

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
    // A window of its own is not hidden with its owner: it goes out of sight as its owner does.
    owner->installEventFilter(this);
}

bool SpokenNotification::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        withdraw();
    return QWidget::eventFilter(watched, event);
}

void SpokenNotification::announce(const QString& message, const QRect& area) {
    QWidget* owner = parentWidget();
    if (!owner->isVisible())
        return;
    const QRect place = area.isEmpty() ? owner->rect() : area;
    setGeometry(QRect(owner->mapToGlobal(place.topLeft()), place.size()));
    setAccessibleName(message);
    hide();
    show();
}

void SpokenNotification::announceIfNew(const QString& message) {
    if (isHidden() || accessibleName() != message)
        announce(message);
}
