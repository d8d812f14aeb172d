/*
 * Tests SplashScreenManager's one-time splash. With hasShownSplashScreen unset, showSplashIfNeeded
 * emits showRequested once after showDelayMs; with it set, nothing is emitted. Each test backs
 * UserDefaults with an ini file in its own temporary folder, so no setting carries over.
 */
#include "TestEnvironment.h"
#include "logic/onboarding/SplashScreenManager.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

class TestSplashScreenManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchAsksHalfASecondLater() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        SplashScreenManager manager(defaults);
        QSignalSpy spy(&manager, &SplashScreenManager::showRequested);
        QElapsedTimer clock;
        clock.start();
        manager.showSplashIfNeeded();
        // wait() runs the event loop for up to 3 s, letting the manager's delay elapse.
        QVERIFY(spy.wait(3000));
        // 20 ms of slack allows for coarse timer resolution.
        QVERIFY(clock.elapsed() >= SplashScreenManager::showDelayMs - 20);
        QCOMPARE(spy.count(), 1);
    }

    void laterLaunchesAskNothing() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
        SplashScreenManager manager(defaults);
        QSignalSpy spy(&manager, &SplashScreenManager::showRequested);
        manager.showSplashIfNeeded();
        // Waiting the whole delay plus 200 ms must time out with no signal.
        QVERIFY(!spy.wait(SplashScreenManager::showDelayMs + 200));
    }
};

CORVANTHINE_TEST_MAIN(TestSplashScreenManager)
#include "test_splash_screen_manager.moc"
