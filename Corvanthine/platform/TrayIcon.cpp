#include "TrayIcon.h"

#include "core/Logger.h"
#include "core/SymbolImage.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

const QString symbolName = QStringLiteral("circle.dotted.circle.fill");

QPixmap trayPixmap(int size) {
    // Drawn a pixel smaller than the frame so the dark rim around it fits.
    const int inner = size - 2;
    const QPixmap rim = SymbolImage::pixmap(symbolName, inner, QColor(0, 0, 0, 190));
    const QPixmap face = SymbolImage::pixmap(symbolName, inner, QColor(0xF2, 0xF2, 0xF2));
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0)
                painter.drawPixmap(1 + dx, 1 + dy, rim);
        }
    }
    painter.drawPixmap(1, 1, face);
    return image;
}

} // namespace

TrayIcon::TrayIcon(QMenu* menu, QObject* parent)
    : QObject(parent)
    , m_tray(new QSystemTrayIcon(symbolIcon(), this))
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

QIcon TrayIcon::symbolIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(trayPixmap(size));
    return icon;
}
