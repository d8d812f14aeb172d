#include "ui/desktop/TrayIcon.h"

#include "logic/log/Logger.h"
#include "ui/kit/ApplicationIcon.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QMenu* menu, QObject* parent)
    : QObject(parent)
    , m_tray(new QSystemTrayIcon(ApplicationIcon::icon(), this))
    , m_menu(menu) {
    m_tray->setToolTip(QStringLiteral("Corvanthine"));
    m_tray->setContextMenu(menu);
    // The item is a pull-down menu: a plain click opens it too, not only the context click.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_menu && !m_menu->isVisible())
            m_menu->popup(QCursor::pos());
    });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::show() {
    if (!isAvailable() && !m_reportedMissingTray) {
        m_reportedMissingTray = true;
        Logger::general().notice(
            QStringLiteral("No system tray available; the main window stays reachable by starting Corvanthine again"));
    }
    // Shown even without a tray: Qt puts the icon in place should a tray start later.
    m_tray->show();
}

bool TrayIcon::isVisible() const {
    return m_tray->isVisible();
}
