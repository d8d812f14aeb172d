#include "TestEnvironment.h"
#include "X11TestDisplay.h"
#include "app/CorvanthineApp.h"
#include "app/MainWindow.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <algorithm>
#include <optional>

// A second start of the program, on a real X server, bare or under a window manager: whatever
// state the main window is in, it comes back on top of the other programs with the keyboard.
class TestReopenX11 : public QObject {
    Q_OBJECT

    X11TestDisplay m_display;

    static QString serverPath() {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/reopen-test");
    }

    // Starts the program again and waits until that start has handed over to this one and ended.
    static QByteArray startAgain() {
        QProcess secondStart;
        secondStart.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        secondStart.start(QStringLiteral(SINGLE_INSTANCE_PEER), {serverPath()});
        // This process keeps its event loop turning: the second start waits for its answer.
        if (!QTest::qWaitFor([&] { return secondStart.state() == QProcess::NotRunning; }, 20000))
            return "still running";
        return secondStart.readAllStandardOutput().trimmed();
    }

    static bool otherVisibleWindow(const QWidget& mainWindow) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [&](const QWidget* window) { return window != &mainWindow && window->isVisible(); });
    }

    bool isInFront(const QWidget& window, xcb_window_t other) const {
        const xcb_window_t id = xcb_window_t(window.internalWinId());
        return window.isVisible() && window.isActiveWindow() && m_display.isViewable(id) &&
               m_display.focusWindow() == id && m_display.isStackedAbove(id, other);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_display.isValid());
        // Not a first launch: the onboarding window would put itself in front of the main window.
        UserDefaults().setValue(SettingsKeys::hasShownSplashScreen, true);
    }

    void cleanup() { QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively(); }

    void secondStartBringsTheMainWindowForward_data() {
        QTest::addColumn<bool>("withTray");
        QTest::addColumn<bool>("closed");
        QTest::newRow("covered") << false << false;
        QTest::newRow("closed") << false << true;
        QTest::newRow("covered, with a tray") << true << false;
        QTest::newRow("closed, with a tray") << true << true;
    }

    void secondStartBringsTheMainWindowForward() {
        QFETCH(bool, withTray);
        QFETCH(bool, closed);
        std::optional<TestTrayHost> tray;
        if (withTray) {
            tray.emplace();
            QVERIFY(tray->isRunning());
        }

        CorvanthineApp app;
        auto running = SingleInstance::claim(serverPath());
        QVERIFY(running->isPrimary());
        connect(running.get(), &SingleInstance::reopenRequested, &app, &CorvanthineApp::reopen);
        MainWindow& mainWindow = app.mainWindow();
        app.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // The start is over once the main window has the keyboard.
        QTRY_COMPARE(m_display.focusWindow(), xcb_window_t(mainWindow.internalWinId()));
        if (withTray) {
            // The tray's icon window is one of the application's windows on screen.
            QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
            QTRY_VERIFY(otherVisibleWindow(mainWindow));
        }

        // Another program covers the whole screen and takes the keyboard.
        const auto mainWindowId = xcb_window_t(mainWindow.internalWinId());
        OtherProgramWindow other(QGuiApplication::primaryScreen()->geometry());
        other.activate();
        QTRY_VERIFY(m_display.focusWindow() == other.id() && m_display.isStackedAbove(other.id(), mainWindowId));
        if (closed) {
            mainWindow.close();
            QTRY_VERIFY(!m_display.isViewable(mainWindowId));
        }

        QCOMPARE(startAgain(), QByteArray("secondary"));
        QTRY_VERIFY_WITH_TIMEOUT(isInFront(mainWindow, other.id()), 15000);
    }
};

CORVANTHINE_X11_TEST_MAIN(QApplication, TestReopenX11)
#include "test_reopen_x11.moc"
