#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/PermissionManager.h"
#include "platform/AccessibilityTrust.h"
#include "platform/HotkeyBackend.h"
#include "platform/UnsupportedHotkeyBackend.h"

#include <QGuiApplication>
#include <QTemporaryDir>

// Qt runs on the X server here (under Xvfb), as it does through Xwayland on a Wayland desktop that
// has no Qt Wayland plugin. What the session says about itself decides whether the shortcut can work.
class TestWaylandSession : public QObject {
    Q_OBJECT

    void setSession(const QByteArray& waylandDisplay, const QByteArray& sessionType) {
        if (waylandDisplay.isEmpty())
            qunsetenv("WAYLAND_DISPLAY");
        else
            qputenv("WAYLAND_DISPLAY", waylandDisplay);
        if (sessionType.isEmpty())
            qunsetenv("XDG_SESSION_TYPE");
        else
            qputenv("XDG_SESSION_TYPE", sessionType);
    }

private Q_SLOTS:
    void cleanup() { setSession({}, {}); }

    void waylandIsNotTrusted_data() {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("X11 session") << QByteArray() << QByteArray("x11") << true;
        QTest::newRow("no session type") << QByteArray() << QByteArray() << true;
        QTest::newRow("WAYLAND_DISPLAY set") << QByteArray("wayland-0") << QByteArray() << false;
        QTest::newRow("XDG_SESSION_TYPE=wayland") << QByteArray() << QByteArray("wayland") << false;
        QTest::newRow("both") << QByteArray("wayland-1") << QByteArray("wayland") << false;
    }

    void waylandIsNotTrusted() {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, trusted);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        setSession(waylandDisplay, sessionType);

        SessionAccessibilityTrust trust;
        QCOMPARE(trust.isTrusted(false), trusted);

        const std::unique_ptr<HotkeyBackend> backend = createSystemHotkeyBackend();
        auto* unsupported = qobject_cast<UnsupportedHotkeyBackend*>(backend.get());
        QCOMPARE(unsupported != nullptr, !trusted);
        if (unsupported)
            QVERIFY2(unsupported->reason().contains(QLatin1String("Wayland")), qPrintable(unsupported->reason()));

        // The start-up's registration: on Wayland nothing is grabbed, and the launch check raises
        // the banner that says why.
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        HotkeyManager hotkeys(defaults, *backend, trust);
        PermissionManager permissions(trust, hotkeys);
        CapturedLog log;
        hotkeys.registerHotkeyIfPermitted();
        QCOMPARE(hotkeys.isRegistered(), trusted);
        QCOMPARE(log.messages().contains(QStringLiteral("No accessibility permission, hotkey registration skipped")),
                 !trusted);
        permissions.checkPermissionOnLaunch();
        QTRY_VERIFY(permissions.hasAccessibilityPermission() == trusted &&
                    permissions.showPermissionAlert() != trusted);
        // Even a registration asked for outright (a recorded shortcut) grabs nothing there.
        hotkeys.registerHotkey();
        QCOMPARE(hotkeys.isRegistered(), trusted);
        hotkeys.unregisterHotkey();
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestWaylandSession)
#include "test_wayland_session.moc"
