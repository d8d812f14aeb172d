/*
 * Tests start-up of CorvanthineApp against a store kept in the app.Corvanthine folder under the
 * generic data location. Each test builds a real app and checks which screen the main window
 * shows: the library, the error view, or the library with a notice banner. Other tests check the
 * order of start-up log lines, the Dock icon messages, quitting with Ctrl+Q, when onboarding
 * appears, and the shortcut banner. cleanup deletes only the store folder after every test, so
 * each test starts without a store. Settings written through UserDefaults stay in place, so tests
 * that depend on the splash flag set or remove it themselves.
 */
#include "MemoryLogSink.h"
#include "ScratchDisk.h"
#include "StoreFault.h"
#include "TestEnvironment.h"
#include "app/CorvanthineApp.h"
#include "app/DataStoreErrorView.h"
#include "app/MainWindow.h"
#include "app/StoreNoticeBanner.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/onboarding/SplashScreenWindow.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/shortcut/PermissionBannerView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Builds the path on every call from what QStandardPaths reports at that moment, so it follows the
// location the test environment and ScratchDisk provide.
QString storeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/app.Corvanthine");
}

// Returns the index of the first message with this prefix, or -1 when none matches. A chain of
// strict comparisons therefore also catches a missing line: with launch at 0 and preferences at
// -1, the check launch < preferences fails.
int indexOf(const QStringList& messages, const QString& start) {
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

class TestCorvanthineApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, and after every data row, so the next app creates its store
    // from nothing.
    void cleanup() { QDir(storeFolder()).removeRecursively(); }

    // A fresh start with no store on disk must create the store file, open the library, and log
    // the four start-up steps in order.
    void startUpOpensTheLibraryInOrder() {
        CapturedLog log;
        CorvanthineApp app;
        QVERIFY(app.modelContainer());
        QVERIFY(!app.containerError());
        QCOMPARE(app.mainWindow().objectName(), QStringLiteral("main"));
        QCOMPARE(app.mainWindow().content()->objectName(), QStringLiteral("library"));
        // The library content must reserve at least 1280 pixels of width.
        QVERIFY(app.mainWindow().content()->minimumWidth() >= 1280);
        QVERIFY(QFile::exists(storeFolder() + QStringLiteral("/Corvanthine.store")));

        // The messages are taken once, so all four indices come from the same list.
        const QStringList messages = log.messages();
        const int launch = indexOf(messages, QStringLiteral("Corvanthine initialized - version: "));
        const int preferences = indexOf(messages, QStringLiteral("Checking preferences"));
        const int location = indexOf(messages, QStringLiteral("Data storage location: "));
        const int opened = indexOf(messages, QStringLiteral("Store container initialized successfully"));
        QVERIFY(launch >= 0);
        QVERIFY(launch < preferences);
        QVERIFY(preferences < location);
        QVERIFY(location < opened);
        // The Dock icon is hidden only after start-up has returned.
        QVERIFY(indexOf(messages, QStringLiteral("Dock icon visibility changed: hidden")) < 0);
        // QTRY_VERIFY keeps running the event loop and rereading the log until the message arrives
        // or the default timeout ends.
        QTRY_VERIFY(indexOf(log.messages(), QStringLiteral("Dock icon visibility changed: hidden")) >= 0);
    }

    // Writes 2048 bytes of 'x' where the store file belongs, so opening the container fails and
    // the app falls back to the error view.
    void aBrokenStoreShowsTheErrorScreen() {
        QDir().mkpath(storeFolder());
        QFile store(storeFolder() + QStringLiteral("/Corvanthine.store"));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(QByteArray(2048, 'x'));
        store.close();

        CapturedLog log;
        CorvanthineApp app;
        QVERIFY(!app.modelContainer());
        QVERIFY(app.containerError());
        QVERIFY(qobject_cast<DataStoreErrorView*>(app.mainWindow().content()));
        // The failure must be logged at Fault level, not merely mentioned at some lower level.
        bool sawFault = false;
        for (const LogEntry& entry : log.entries())
            sawFault |= entry.level == LogLevel::Fault &&
                        entry.message.startsWith(QLatin1String("Failed to create store container: "));
        QVERIFY(sawFault);
    }

    void damageFoundAfterStartIsShownOverTheLibrary() {
        // A library with histories, whose history table then loses its root page.
        QDir().mkpath(storeFolder());
        // The helper from StoreFault.h builds a library with histories and then damages only its
        // history table.
        damageHistoryOfNewLibrary(storeFolder() + QStringLiteral("/Corvanthine.store"));

        CorvanthineApp app;
        QVERIFY(app.modelContainer()); // prompts and tags read well: the library opens
        QCOMPARE(app.mainWindow().content()->objectName(), QStringLiteral("library"));
        // The banner is polled for because the damage is found after start-up returns, not while
        // the container opens.
        QTRY_VERIFY(app.mainWindow().banner());
        auto* banner = qobject_cast<StoreNoticeBanner*>(app.mainWindow().banner());
        QVERIFY(banner);
        QCOMPARE(app.mainWindow().content()->objectName(), QStringLiteral("library"));
        QList<QUrl> opened;
        // The opener is replaced so the click records the URL instead of launching a file browser.
        banner->setFolderOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QTest::mouseClick(banner->findChild<QPushButton*>(QStringLiteral("openDataFolderButton")), Qt::LeftButton);
        // The folder is compared after QDir::cleanPath, which is the form the banner is expected
        // to pass.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QDir::cleanPath(storeFolder()))});
    }

    // A data folder that cannot be written still shows the library, with the reason over it.
    void aReadOnlyDataFolderShowsTheLibraryWithTheReason() {
        // Mounts a 4 * 1024 * 1024 = 4194304-byte file system over the generic data location; on
        // systems that cannot mount one, the test is skipped.
        ScratchDisk disk(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(QStringLiteral("This system lets a test mount no file system of its own (%1), so a "
                                            "read-only folder cannot be made here")
                                 .arg(disk.problem())));
        {
            // The first app lives in its own scope so its store is closed before the folder is
            // made read-only.
            CorvanthineApp first;
            ModelContext& context = first.modelContainer()->mainContext();
            context.insert(std::make_shared<Prompt>(QStringLiteral("kept"), QStringLiteral("body")));
            // The negation expects save() to return an empty or false value when the save
            // succeeds.
            QVERIFY(!context.save());
        }
        // From here on, the second app can read the store but cannot write to the folder.
        QVERIFY(disk.makeReadOnly());

        CorvanthineApp app;
        QVERIFY(app.modelContainer());
        // The prompt saved by the first app must still load, which shows the library really opened
        // from the read-only store.
        QCOMPARE(app.modelContainer()->mainContext().fetchPrompts().size(), 1);
        QCOMPARE(app.mainWindow().content()->objectName(), QStringLiteral("library"));
        auto* banner = qobject_cast<StoreNoticeBanner*>(app.mainWindow().banner());
        QVERIFY(banner);
        QCOMPARE(banner->findChild<QLabel*>(QStringLiteral("title"))->text(),
                 QStringLiteral("The data folder is read-only"));
    }

    void theWindowShowsAndHidesTheDockIcon() {
        CapturedLog log;
        CorvanthineApp app;
        QTRY_VERIFY(indexOf(log.messages(), QStringLiteral("Dock icon visibility changed: hidden")) >= 0);
        // Cleared so the contains checks below see only messages logged after the start-up hide.
        log.clear();
        app.showMainWindow();
        QVERIFY(log.messages().contains(QStringLiteral("Dock icon visibility changed: visible")));
        app.mainWindow().close();
        QVERIFY(log.messages().contains(QStringLiteral("Dock icon visibility changed: hidden")));
        app.openMainWindow();
        QVERIFY(app.mainWindow().isVisible());
    }

    // Ctrl+Q in the main window ends the event loop through the same quit as the tray's "Quit Corvanthine",
    // so a desktop without a tray can end the program too.
    void ctrlQInTheMainWindowQuits() {
        // With this flag set, as in the later-launch row of the onboarding test, no onboarding
        // window competes for focus.
        UserDefaults().setValue(SettingsKeys::hasShownSplashScreen, true);
        CorvanthineApp app;
        app.showMainWindow();
        app.mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.mainWindow()));
        // The key press is queued at zero delay so it is sent only once QCoreApplication::exec
        // below is running the event loop.
        QTimer::singleShot(0, &app.mainWindow(), [&app] {
            // The key goes to the focused widget when there is one, where shortcuts are looked up,
            // and to the window otherwise.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &app.mainWindow(), Qt::Key_Q,
                            Qt::ControlModifier);
        });
        // If the shortcut does nothing, exec ends with 1 after 5000 ms, so the comparison fails
        // instead of the test hanging.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);
        // Only a quit that ends the loop with code 0 passes.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The two rows differ only in whether the splash flag is stored before the app starts.
    void onboardingOnFirstLaunchOnly_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("first launch") << false;
        QTest::newRow("later launch") << true;
    }

    void onboardingOnFirstLaunchOnly() {
        QFETCH(bool, shownBefore);
        {
            UserDefaults defaults;
            // The flag is removed rather than set to false in the first-launch row, so that row
            // starts with the key absent.
            if (shownBefore)
                defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
            else
                defaults.remove(SettingsKeys::hasShownSplashScreen);
        }
        // Started just before the app is built, so the elapsed time covers the whole delay up to
        // the window showing.
        QElapsedTimer clock;
        clock.start();
        CorvanthineApp app;
        if (shownBefore) {
            // Waits 1000 ms, well past the 600 ms a first launch needs, before checking that no
            // window appeared.
            QTest::qWait(1000);
            QVERIFY(!app.onboarding().window() || !app.onboarding().window()->isVisible());
            return;
        }
        QTRY_VERIFY(app.onboarding().window() && app.onboarding().window()->isVisible());
        // 0.1 s after start-up the check, 0.5 s later the window.
        QVERIFY(clock.elapsed() >= 550);
        // The offscreen platform has no tray: the welcome says how the window comes back instead.
        QCOMPARE(app.onboarding().window()->findChild<QLabel*>(QStringLiteral("welcomeSubtitle"))->text(),
                 QSystemTrayIcon::isSystemTrayAvailable()
                     ? QStringLiteral("Access your prompts from the system tray")
                     : QStringLiteral("Start Corvanthine again to bring its window back; Ctrl+Q quits"));
    }

    void bannerSaysWhyTheShortcutIsOff() {
        // These tests run without an X11 session, so the shortcut cannot work and the banner says so.
        CorvanthineApp app;
        app.showMainWindow();
        auto* banner = app.mainWindow().findChild<PermissionBannerView*>();
        QVERIFY(banner);
        // Polled because the banner can become visible some time after the window is shown.
        QTRY_VERIFY(banner->isVisible());
        const QString message = banner->findChild<QLabel*>(QStringLiteral("bannerMessage"))->text();
        // On failure, QVERIFY2 prints the banner text it actually found.
        QVERIFY2(message.contains(QLatin1String("X11 session")), qPrintable(message));
        app.mainWindow().close();
    }
};

CORVANTHINE_SCRATCH_DISK_TEST_MAIN_WITH(QApplication, TestCorvanthineApp)
#include "test_corvanthine_app.moc"
