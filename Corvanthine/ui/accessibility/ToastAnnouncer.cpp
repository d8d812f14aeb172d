#include "ui/accessibility/ToastAnnouncer.h"

#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/kit/ToastOverlay.h"

#include <QApplication>

namespace {

// The window a sheet or dialog lies over; none for a window of its own.
QWidget* openerWindow(QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// The layer shown in the window the user is in, else in the nearest window under it, else in a window
// of its own; none when no such layer is shown.
ToastOverlay* speakingOverlay(const QList<ToastOverlay*>& overlays) {
    QList<ToastOverlay*> shown;
    for (ToastOverlay* overlay : overlays) {
        if (overlay->isVisible())
            shown.append(overlay);
    }
    const auto shownIn = [&shown](const QWidget* window) -> ToastOverlay* {
        for (ToastOverlay* overlay : std::as_const(shown)) {
            if (overlay->window() == window)
                return overlay;
        }
        return nullptr;
    };
    for (QWidget* window = QApplication::activeWindow(); window; window = openerWindow(window)) {
        if (ToastOverlay* overlay = shownIn(window))
            return overlay;
    }
    for (ToastOverlay* overlay : std::as_const(shown)) {
        if (!openerWindow(overlay->window()))
            return overlay;
    }
    return nullptr;
}

} // namespace

ToastAnnouncer::ToastAnnouncer(ToastManager& manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager) {
    m_entrance.setSingleShot(true);
    m_entrance.setInterval(ToastOverlay::enterMilliseconds);
    connect(&m_entrance, &QTimer::timeout, this, &ToastAnnouncer::announce);
    connect(&manager, &ToastManager::messageChanged, this, [this] {
        if (m_manager.isShowing())
            m_entrance.start();
    });
    connect(&manager, &ToastManager::isShowingChanged, this, [this](bool showing) {
        if (showing) {
            m_entrance.start();
            return;
        }
        m_entrance.stop();
        for (ToastOverlay* overlay : overlays())
            withdraw(overlay);
    });
}

QList<ToastOverlay*> ToastAnnouncer::overlays() const {
    QList<ToastOverlay*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A sheet is its opener's child as well as a window of its own: each layer is taken in its window.
        for (ToastOverlay* overlay : window->findChildren<ToastOverlay*>()) {
            if (overlay->window() == window && &overlay->manager() == &m_manager)
                found.append(overlay);
        }
    }
    return found;
}

void ToastAnnouncer::announce() {
    const QList<ToastOverlay*> all = overlays();
    ToastOverlay* speaking = speakingOverlay(all);
    for (ToastOverlay* overlay : all) {
        if (overlay != speaking) {
            withdraw(overlay);
            continue;
        }
        auto* notification = overlay->findChild<SpokenNotification*>(QString(), Qt::FindDirectChildrenOnly);
        if (!notification)
            notification = new SpokenNotification(overlay);
        notification->announce(overlay->text());
    }
}

void ToastAnnouncer::withdraw(ToastOverlay* overlay) {
    if (auto* notification = overlay->findChild<SpokenNotification*>(QString(), Qt::FindDirectChildrenOnly))
        notification->withdraw();
}
