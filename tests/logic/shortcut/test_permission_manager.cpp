/*
 * Checks PermissionManager's permission checks against fake shortcut services. Those services
 * share one trust object, backend and HotkeyManager. The launch check is delayed, runs at most
 * once per run and writes no log. A full status check logs the result, hides the banner once
 * permission is granted and registers the shortcut only when permission newly arrives. A quiet
 * recheck only updates the permission flag. Tests change trust.trusted between calls to act out
 * permission being granted or revoked while the app runs.
 */
#include "FakeShortcutServices.h"
#include "MemoryLogSink.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// Keeps only entries in the "permissions" category, so lines the HotkeyManager logs under "hotkey"
// during a registration do not affect the comparisons.
QStringList permissionLines(const CapturedLog& log) {
    QStringList lines;
    for (const LogEntry& entry : log.entries())
        if (entry.category == QLatin1String("permissions"))
            lines.append(entry.message);
    return lines;
}

} // namespace

class TestPermissionManager : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        explicit Fixture(bool trusted) { trust.trusted = trusted; }
    };

private Q_SLOTS:
    void launchCheckRunsOnceAfterOneSecond_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("permission missing") << false;
        QTest::newRow("permission granted") << true;
    }

    void launchCheckRunsOnceAfterOneSecond() {
        QFETCH(bool, trusted);
        Fixture f(trusted);
        CapturedLog log;
        QSignalSpy alert(&f.permissions, &PermissionManager::showPermissionAlertChanged);

        // Two calls in a row still lead to one check. At half the delay the trust has not been
        // asked yet, and QTRY_COMPARE then waits until exactly one check has run.
        f.permissions.checkPermissionOnLaunch();
        f.permissions.checkPermissionOnLaunch();
        QTest::qWait(PermissionManager::launchCheckDelayMs / 2);
        QCOMPARE(f.trust.checkCount, 0);

        QTRY_COMPARE(f.trust.checkCount, 1);
        QCOMPARE(f.permissions.hasAccessibilityPermission(), trusted);
        QCOMPARE(f.permissions.showPermissionAlert(), !trusted);
        // The alert signal fires only when the banner is raised, which happens when permission is
        // missing.
        QCOMPARE(alert.count(), trusted ? 0 : 1);
        // The launch check is silent and leaves the shortcut alone.
        QVERIFY(log.entries().isEmpty());
        QVERIFY(f.backend.registrations.isEmpty());

        // A later call in the same run, e.g. when the main window shows again, does nothing.
        f.permissions.checkPermissionOnLaunch();
        // The wait covers the full delay plus 200 ms of margin, so a second scheduled check would
        // have had time to run.
        QTest::qWait(PermissionManager::launchCheckDelayMs + 200);
        QCOMPARE(f.trust.checkCount, 1);
    }

    void checkFindsPermissionMissing() {
        Fixture f(false);
        f.permissions.setShowPermissionAlert(true);
        CapturedLog log;
        // A denied check writes two Default-level lines and leaves the banner set earlier as it
        // was.
        f.permissions.checkPermissionStatus();
        QCOMPARE(log.entries().size(), 2);
        QCOMPARE(log.entries().at(0).level, LogLevel::Default);
        QCOMPARE(log.entries().at(1).level, LogLevel::Default);
        QCOMPARE(permissionLines(log), (QStringList{QStringLiteral("Permission denied: Accessibility"),
                                                    QStringLiteral("Permission not granted yet")}));
        // The banner is neither raised nor hidden by a check.
        QVERIFY(f.permissions.showPermissionAlert());
        QVERIFY(!f.permissions.hasAccessibilityPermission());
        QVERIFY(f.backend.registrations.isEmpty());
    }

    void checkRegistersOnlyWhenPermissionArrives() {
        Fixture f(false);
        f.permissions.setShowPermissionAlert(true);
        f.permissions.checkPermissionStatus();

        f.trust.trusted = true;
        CapturedLog log;
        // This is the change from denied to granted: the flag is set, the banner is hidden and the
        // hotkey is registered once.
        f.permissions.checkPermissionStatus();
        QVERIFY(f.permissions.hasAccessibilityPermission());
        QVERIFY(!f.permissions.showPermissionAlert());
        QCOMPARE(f.backend.registrations.size(), 1);
        QCOMPARE(permissionLines(log), (QStringList{QStringLiteral("Permission granted: Accessibility"),
                                                    QStringLiteral("Permission granted, hiding banner"),
                                                    QStringLiteral("Permission already granted, registering hotkey")}));

        // Granted before and still granted: the banner is hidden again, the shortcut left alone.
        f.permissions.setShowPermissionAlert(true);
        log.clear();
        // Permission was already granted, so the banner is hidden again but registrations stay at
        // 1.
        f.permissions.checkPermissionStatus();
        QVERIFY(!f.permissions.showPermissionAlert());
        QCOMPARE(f.backend.registrations.size(), 1);
        QCOMPARE(permissionLines(log), (QStringList{QStringLiteral("Permission granted: Accessibility"),
                                                    QStringLiteral("Permission granted, hiding banner")}));

        // Revoked while running: the flag follows, the registered shortcut stays and no banner comes up.
        f.trust.trusted = false;
        // On revocation only the flag changes. The grab made earlier stays, and the banner is not
        // raised.
        f.permissions.checkPermissionStatus();
        QVERIFY(!f.permissions.hasAccessibilityPermission());
        QVERIFY(!f.permissions.showPermissionAlert());
        QVERIFY(f.hotkeys.isRegistered());
    }

    void becomingActiveChecks_data() {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("line");
        QTest::newRow("granted") << true << QStringLiteral("Permission granted: Accessibility");
        QTest::newRow("denied") << false << QStringLiteral("Permission denied: Accessibility");
    }

    void becomingActiveChecks() {
        QFETCH(bool, trusted);
        QFETCH(QString, line);
        Fixture f(trusted);
        CapturedLog log;
        // Emits the application's state signal directly. An inactive state must start no check.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(log.entries().isEmpty());
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // Becoming active must lead to exactly one check, logging either the granted or the denied
        // line, and the flag follows the trust.
        QCOMPARE(permissionLines(log).filter(QStringLiteral("Permission denied")).size() +
                     permissionLines(log).filter(QStringLiteral("Permission granted:")).size(),
                 1);
        QCOMPARE(permissionLines(log).count(line), 1);
        QCOMPARE(f.permissions.hasAccessibilityPermission(), trusted);
    }

    void recheckPublishesQuietly() {
        Fixture f(true);
        CapturedLog log;
        f.permissions.setShowPermissionAlert(true);
        // Returns the trust result and updates the flag, but writes no log, leaves the banner set
        // and registers nothing.
        QVERIFY(f.permissions.recheckPermission());
        QVERIFY(f.permissions.hasAccessibilityPermission());
        // No log line, no banner change, no registration.
        QVERIFY(log.entries().isEmpty());
        QVERIFY(f.permissions.showPermissionAlert());
        QVERIFY(f.backend.registrations.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestPermissionManager)
#include "test_permission_manager.moc"
