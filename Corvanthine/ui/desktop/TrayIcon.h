#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

// The application's menu-bar item on this desktop: an icon in the system tray that opens the
// application's menu. Some desktops have no tray; then nothing is shown, and the owner keeps the
// main window reachable another way (see isAvailable()).
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // The menu stays owned by the caller and must outlive the icon.
    explicit TrayIcon(QMenu* menu, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a tray to show the icon in.
    bool isAvailable() const;

    // Puts the icon in the tray. Without a tray this says so in the log, once, and shows nothing;
    // the icon still appears should a tray start later.
    void show();
    bool isVisible() const;

private:
    QSystemTrayIcon* m_tray;
    QPointer<QMenu> m_menu;
    bool m_reportedMissingTray = false;
};
