/*
 * Drives PermissionBannerView inside a shown 1280×720 window, using fake shortcut services and a
 * fake settings page. The tests check when the banner appears and leaves, where it sits, what its
 * buttons do and how the open-settings button looks while held. Each test builds a fresh Fixture,
 * and raiseBanner runs the launch-time permission check, then waits until the banner is visible
 * and fully present. Trust is granted by setting the fake's trusted flag, followed by an explicit
 * status check or by letting the polling notice it.
 */
#include "FakeShortcutServices.h"
#include "FakeSystemSettingsPage.h"
#include "TestEnvironment.h"
#include "quickaccess/LinearButton.h"
#include "quickaccess/PermissionBannerView.h"

#include <QApplication>
#include <QLabel>

class TestPermissionBannerView : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        FakeSystemSettingsPage settingsPage;
        QWidget window;
        // Members initialise in declaration order, so settingsPage and window exist before the
        // banner is built; the window, as Qt parent, deletes the banner.
        PermissionBannerView* banner = new PermissionBannerView(permissions, settingsPage, &window);

        Fixture() {
            window.resize(1280, 720);
            window.show();
            // Geometry and click checks need a mapped window; a failure here only warns, and the
            // later checks report it.
            if (!QTest::qWaitForWindowExposed(&window))
                qWarning("the window was not shown");
        }

        void raiseBanner() {
            permissions.checkPermissionOnLaunch();
            QTRY_VERIFY(banner->isVisible());
            // Visibility alone is not enough: presence must also reach 1.0 before a test goes on
            // to measure or click.
            QTRY_COMPARE(banner->presence(), 1.0);
        }
    };

private Q_SLOTS:
    void showsWhileUntrustedAndLeavesWhenGranted() {
        Fixture f;
        QVERIFY(!f.banner->isVisible());
        f.raiseBanner();
        QCOMPARE(f.banner->findChild<QLabel*>(QStringLiteral("bannerTitle"))->text(),
                 QStringLiteral("Enable global shortcuts"));
        // What is true here: this session cannot give the shortcut, an X11 session can.
        const QString message = f.banner->findChild<QLabel*>(QStringLiteral("bannerMessage"))->text();
        QVERIFY2(message.contains(QLatin1String("X11")), qPrintable(message));
        // A card at most 480 wide, centred, 40 px above the window's bottom edge.
        QVERIFY(f.banner->width() <= PermissionBannerView::maximumWidth);
        QCOMPARE(f.banner->geometry().center().x(), f.window.rect().center().x());
        // bottom() is the last pixel row, hence the +1; with a 720-high window and a 40 px margin,
        // row 679 + 1 equals 720 − 40.
        QCOMPARE(f.banner->geometry().bottom() + 1, f.window.height() - PermissionBannerView::bottomMargin);

        f.trust.trusted = true;
        // Re-reads the fake trust at once instead of waiting for a poll; the banner must then
        // leave and the hotkey be registered.
        f.permissions.checkPermissionStatus();
        QTRY_VERIFY(!f.banner->isVisible());
        QVERIFY(f.hotkeys.isRegistered());
    }

    void openSettingsThenDismissKeepsOnePoll() {
        Fixture f;
        f.raiseBanner();
        QTest::mouseClick(f.banner->openSettingsButton(), Qt::LeftButton);
        // Two presses must give two prompts, one per press.
        QTest::mouseClick(f.banner->openSettingsButton(), Qt::LeftButton);
        // The request asked the session (with its dialog, where there is one) ...
        QCOMPARE(f.trust.promptCount, 2);
        QTest::mouseClick(f.banner->dismissButton(), Qt::LeftButton);
        // Dismissing clears the alert, but the polling below keeps running and the button stays
        // usable.
        QVERIFY(!f.permissions.showPermissionAlert());
        QTRY_VERIFY(!f.banner->isVisible());
        // ... and the settings open 0.3 s after each press, the banner gone or not.
        QTRY_COMPARE(f.settingsPage.openCount, 2);
        QVERIFY(f.permissions.isPolling());
        QVERIFY(f.banner->openSettingsButton()->isEnabled());

        f.trust.trusted = true;
        // With polling running, setting the flag is enough. Exactly one registration shows the
        // grant registered the hotkey once, not once per press.
        QTRY_VERIFY(!f.permissions.isPolling());
        QVERIFY(f.permissions.hasAccessibilityPermission());
        QCOMPARE(f.backend.registrations.size(), 1);
    }

    void saysSoWhenThereIsNothingToOpen() {
        Fixture f;
        // No settings page and a trust that cannot change: the press must turn the button into a
        // disabled notice, start no polling and leave the banner up.
        f.settingsPage.available = false;
        f.trust.canChange = false;
        f.raiseBanner();
        LinearButton* button = f.banner->openSettingsButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(f.settingsPage.openCount, 1);
        QCOMPARE(button->text(), QStringLiteral("No Settings App Found"));
        QVERIFY(!button->isEnabled());
        // Nothing to wait for where trust cannot change in this session.
        QVERIFY(!f.permissions.isPolling());
        QVERIFY(f.banner->isVisible());
    }

    void pressedButtonLook() {
        Fixture f;
        f.raiseBanner();
        LinearButton* button = f.banner->openSettingsButton();
        QCOMPARE(button->drawnOpacity(), 1.0);
        QTest::mousePress(button, Qt::LeftButton);
        // While held, the button is drawn faded and scaled; release restores scale 1.0.
        QCOMPARE(button->drawnOpacity(), LinearButton::pressedOpacity);
        QCOMPARE(button->drawnScale(), LinearButton::pressedScale);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(button->drawnScale(), 1.0);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPermissionBannerView)
#include "test_permission_banner_view.moc"
