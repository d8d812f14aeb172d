/*
 * Tests a banner that rises over a window while the shortcut permission is missing: its texts, its
 * placement at the window's bottom, its buttons and their pressed look. Each test builds a
 * Fixture, a shown 1280×720 window with the banner as a child, built from the fake permission
 * services. raiseBanner runs the launch check and waits until the banner is visible and fully
 * present. Changing the fake trust flag and re-checking is what makes the banner leave.
 */
#include "FakeShortcutServices.h"
#include "TestEnvironment.h"
#include "ui/kit/LinearButton.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/PermissionBannerView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

class TestPermissionBannerView : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        QWidget window;
        // The banner is built over the fixture's permissions and starts hidden until a check finds
        // the permission missing.
        PermissionBannerView* banner = new PermissionBannerView(permissions, &window);

        Fixture() {
            window.resize(1280, 720);
            window.show();
            // A warning instead of a failure: the later checks will fail on their own if the
            // window never showed.
            if (!QTest::qWaitForWindowExposed(&window))
                qWarning("the window was not shown");
        }

        void raiseBanner() {
            permissions.checkPermissionOnLaunch();
            QTRY_VERIFY(banner->isVisible());
            // Polled until presence() reaches 1.0, so geometry checks see the banner in its final
            // place.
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
        // QRect::bottom() is top + height − 1, so the +1 gives the banner's true lower edge.
        QCOMPARE(f.banner->geometry().bottom() + 1, f.window.height() - PermissionBannerView::bottomMargin);

        // Granting the permission and checking again must both hide the banner and register the
        // hotkey.
        f.trust.trusted = true;
        f.permissions.checkPermissionStatus();
        QTRY_VERIFY(!f.banner->isVisible());
        QVERIFY(f.hotkeys.isRegistered());
    }

    // No setting of this session can give the shortcut: the card's buttons show the way to another
    // session, or go.
    void showHowOpensTheGuideOnceAndDismissHides() {
        Fixture f;
        f.raiseBanner();
        QCOMPARE(f.banner->showHowButton()->text(), QStringLiteral("Show Me How"));
        QTest::mouseClick(f.banner->showHowButton(), Qt::LeftButton);
        // The second click must not open another guide; the count of guides under the window
        // checks this.
        QTest::mouseClick(f.banner->showHowButton(), Qt::LeftButton);
        AccessibilityPermissionView* guide = f.banner->guide();
        QVERIFY(guide);
        QCOMPARE(f.window.findChildren<AccessibilityPermissionView*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        QCOMPARE(guide->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("X11 Session Required"));
        // Asking for the permission would show nothing here.
        QCOMPARE(f.trust.promptCount, 0);
        guide->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
        // Polled, because the guide is gone only once the dialog has finished closing.
        QTRY_VERIFY(!f.banner->guide());

        QTest::mouseClick(f.banner->dismissButton(), Qt::LeftButton);
        // After dismissal the permission alert is no longer wanted.
        QVERIFY(!f.permissions.showPermissionAlert());
        QTRY_VERIFY(!f.banner->isVisible());
    }

    void pressedButtonLook() {
        Fixture f;
        f.raiseBanner();
        LinearButton* button = f.banner->showHowButton();
        QCOMPARE(button->drawnOpacity(), 1.0);
        QTest::mousePress(button, Qt::LeftButton);
        // While held, the button draws at its pressed opacity and scale; on release the scale
        // returns to 1.0.
        QCOMPARE(button->drawnOpacity(), LinearButton::pressedOpacity);
        QCOMPARE(button->drawnScale(), LinearButton::pressedScale);
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(button->drawnScale(), 1.0);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPermissionBannerView)
#include "test_permission_banner_view.moc"
