/*
 * Checks AppDelegate against a ClosedApplication, where the main window is hidden and the icon is
 * hidden. The delegate never asks to quit when the last window closes. handleReopen brings the
 * main window back, sets the Regular policy and leaves a focus request pending, but only when no
 * real window is on screen. A second SingleInstance claim triggers the same reopen through
 * reopenRequested.
 */
#include "TestEnvironment.h"
#include "app/AppDelegate.h"
#include "logic/settings/DockVisibilityController.h"
#include "platform/SingleInstance.h"
#include "ui/kit/MainWindowFocusManager.h"

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>

// The delegate with its two controllers, the main window hidden and the icon hidden, as after the
// user closed the main window.
struct ClosedApplication {
    ClosedApplication() {
        main.setObjectName(QStringLiteral("main"));
        // Accessory is the hidden-icon state that reopen either leaves or keeps.
        dock.setActivationPolicy(ActivationPolicy::Accessory);
    }
    // Fields are built in declaration order: dock needs desktop, and delegate needs dock and
    // focus, so each must stay above the fields that use it.
    DesktopActivationPolicy desktop;
    DockVisibilityController dock{desktop};
    MainWindowFocusManager focus;
    AppDelegate delegate{dock, focus};
    QMainWindow main;
};

class TestAppDelegate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsRunningWithoutWindows() {
        ClosedApplication app;
        QVERIFY(!app.delegate.shouldTerminateAfterLastWindowClosed());
    }

    void reopen_data() {
        QTest::addColumn<int>("shownWindowType");
        QTest::addColumn<bool>("offScreen");
        QTest::addColumn<bool>("bringsMainBack");
        // -1 shows no other window. A tool tip, a menu, or a window never put on screen does not
        // count as an open window, so the main window comes back.
        QTest::newRow("no window") << -1 << false << true;
        QTest::newRow("another window open") << int(Qt::Window) << false << false;
        QTest::newRow("only a tool tip") << int(Qt::ToolTip) << false << true;
        QTest::newRow("only a menu") << int(Qt::Popup) << false << true;
        // As a screen reader's notification is: shown to it alone.
        QTest::newRow("only a window never put on screen") << int(Qt::Tool) << true << true;
    }

    void reopen() {
        QFETCH(int, shownWindowType);
        QFETCH(bool, offScreen);
        QFETCH(bool, bringsMainBack);
        ClosedApplication app;
        // For -1 the widget is still built as a plain window but is never shown.
        QWidget other(nullptr, Qt::WindowType(shownWindowType < 0 ? int(Qt::Window) : shownWindowType));
        other.setAttribute(Qt::WA_DontShowOnScreen, offScreen);
        if (shownWindowType >= 0)
            other.show();
        QSignalSpy focused(&app.focus, &MainWindowFocusManager::windowFocused);

        QVERIFY(app.delegate.handleReopen());

        QCOMPARE(app.main.isVisible(), bringsMainBack);
        QCOMPARE(app.dock.currentPolicy(), bringsMainBack ? ActivationPolicy::Regular : ActivationPolicy::Accessory);
        QCOMPARE(app.focus.isFocusPending(), bringsMainBack);
        if (bringsMainBack) {
            // The main window reports itself once it shows; the pending request then fronts it.
            app.focus.attach(&app.main);
            QTRY_COMPARE(focused.size(), 1);
        }
    }

    void minimisedMainWindowIsRestored() {
        ClosedApplication app;
        app.main.showMinimized();
        app.delegate.handleReopen();
        // A minimised main window is restored rather than counted as open, and the icon returns.
        QVERIFY(!app.main.isMinimized());
        QCOMPARE(app.dock.currentPolicy(), ActivationPolicy::Regular);
    }

    void secondStartReopensTheMainWindow() {
        ClosedApplication app;
        auto running = SingleInstance::claim();
        QVERIFY(running->isPrimary());
        connect(running.get(), &SingleInstance::reopenRequested, &app.delegate, &AppDelegate::handleReopen);

        // This claim runs in the same process, and visibility is checked right after it returns,
        // so the reopen must be handled before claim() returns.
        auto secondStart = SingleInstance::claim();
        QVERIFY(!secondStart->isPrimary());
        QVERIFY(app.main.isVisible());
        QCOMPARE(app.dock.currentPolicy(), ActivationPolicy::Regular);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAppDelegate)
#include "test_app_delegate.moc"
