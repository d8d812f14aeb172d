#include "TestEnvironment.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/accessibility/ToastAnnouncer.h"
#include "ui/kit/ToastOverlay.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

// A window whose content fills it, with a button along the bottom where the toast appears.
struct Host {
    QWidget window;
    QPushButton* button;

    Host() {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        button = new QPushButton(QStringLiteral("Below the toast"));
        button->setMinimumHeight(120);
        layout->addWidget(button);
        window.resize(480, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

class TestToastOverlay : public QObject {
    Q_OBJECT

    static void verifyResting(const ToastOverlay& overlay, const QWidget& host) {
        QCOMPARE(overlay.geometry().bottom() + 1, host.height() - ToastOverlay::bottomMargin);
        QVERIFY(qAbs(overlay.geometry().center().x() - host.rect().center().x()) <= 1);
    }

private Q_SLOTS:
    void showsOverTheBottomOfTheHostAndLeaves() {
        ToastManager manager;
        Host host;
        auto* overlay = new ToastOverlay(manager, &host.window);
        QVERIFY(!overlay->isVisible());

        manager.show(QStringLiteral("Copied to clipboard"), 0.6);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->text(), QStringLiteral("Copied to clipboard"));
        // It enters from below the bottom edge.
        QVERIFY(overlay->geometry().top() >= host.window.height() - ToastOverlay::bottomMargin - overlay->height());
        QCOMPARE(host.window.children().last(), overlay);

        QTRY_COMPARE_WITH_TIMEOUT(overlay->presence(), 1.0, 2000);
        verifyResting(*overlay, host.window);
        QVERIFY(overlay->width() > 2 * ToastOverlay::horizontalPadding);
        QVERIFY(overlay->height() > 2 * ToastOverlay::verticalPadding);
        QVERIFY2(overlay->height() < 2 * ToastOverlay::verticalPadding + 30, "one line of text");

        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 3000);
        QCOMPARE(overlay->presence(), 0.0);
    }

    void clicksPassThroughToTheContent() {
        ToastManager manager;
        Host host;
        auto* overlay = new ToastOverlay(manager, &host.window);
        manager.show(QStringLiteral("Pinned"), 5);
        QTRY_COMPARE_WITH_TIMEOUT(overlay->presence(), 1.0, 2000);

        const QPoint onToast = overlay->geometry().center();
        QVERIFY(host.button->geometry().contains(onToast));
        QSignalSpy clicked(host.button, &QPushButton::clicked);
        QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, {}, onToast);
        QCOMPARE(clicked.size(), 1);
    }

    void replacingToastUpdatesTextAndStaysInPlace() {
        ToastManager manager;
        Host host;
        auto* overlay = new ToastOverlay(manager, &host.window);
        manager.show(QStringLiteral("Pinned"), 5);
        QTRY_COMPARE_WITH_TIMEOUT(overlay->presence(), 1.0, 2000);
        const int shortWidth = overlay->width();

        manager.show(QStringLiteral("Version restored from an earlier state"), 5);
        QCOMPARE(overlay->text(), QStringLiteral("Version restored from an earlier state"));
        QVERIFY(overlay->width() > shortWidth);
        QCOMPARE(overlay->presence(), 1.0);
        verifyResting(*overlay, host.window);
    }

    void followsTheHostAndWrapsLongText() {
        ToastManager manager;
        Host host;
        auto* overlay = new ToastOverlay(manager, &host.window);
        manager.show(
            QStringLiteral("Analysis failed: ") + QString(QStringLiteral("the server did not answer ")).repeated(8), 5);
        QTRY_COMPARE_WITH_TIMEOUT(overlay->presence(), 1.0, 2000);
        QVERIFY(overlay->width() <= host.window.width());
        const int oneLine = QFontMetrics(overlay->font()).height();
        QVERIFY(overlay->height() > 2 * ToastOverlay::verticalPadding + oneLine);

        host.window.resize(640, 400);
        QTRY_COMPARE(host.window.height(), 400);
        verifyResting(*overlay, host.window);
        QVERIFY(overlay->width() <= 640);
    }

    void everyWindowShowsTheSameToast() {
        ToastManager manager;
        Host first;
        Host second;
        auto* firstOverlay = new ToastOverlay(manager, &first.window);
        auto* secondOverlay = new ToastOverlay(manager, &second.window);
        manager.show(QStringLiteral("Copied to clipboard"), 5);
        QVERIFY(firstOverlay->isVisible());
        QVERIFY(secondOverlay->isVisible());
        QCOMPARE(secondOverlay->text(), QStringLiteral("Copied to clipboard"));

        // A window that opens while the toast is up shows it in place at once.
        Host third;
        auto* lateOverlay = new ToastOverlay(manager, &third.window);
        QVERIFY(lateOverlay->isVisible());
        QCOMPARE(lateOverlay->text(), QStringLiteral("Copied to clipboard"));
        QCOMPARE(lateOverlay->presence(), 1.0);
        verifyResting(*lateOverlay, third.window);
    }

    // Every window shows the toast, but a screen reader is given it once, as a notification of the
    // window the user is in or, when that shows no toasts (an alert), of the nearest window under it.
    // It comes once the toast is in place, after the focus has settled from whatever raised it, and
    // again with a new text; the keyboard stays where it was, and it goes with the toast. (What a
    // screen reader is told meanwhile: test_screen_reader_events_x11.)
    void aToastIsSpokenFromTheWindowInFrontWithoutTakingTheFocus() {
        ToastManager manager;
        ToastAnnouncer announcer(manager);
        Host main;
        auto* mainOverlay = new ToastOverlay(manager, &main.window);
        QDialog sheet(&main.window);
        sheet.resize(400, 300);
        auto* sheetOverlay = new ToastOverlay(manager, &sheet);
        sheet.show();
        QDialog alert(&sheet);
        auto* answer = new QPushButton(QStringLiteral("OK"), &alert);
        alert.show();
        alert.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &alert);
        answer->setFocus();
        QVERIFY(answer->hasFocus());

        const auto notificationOf = [](ToastOverlay* overlay) { return overlay->findChild<SpokenNotification*>(); };
        manager.show(QStringLiteral("Pinned"), 0.6);
        QVERIFY(sheetOverlay->isVisible() && mainOverlay->isVisible());
        QVERIFY(!notificationOf(sheetOverlay) || !notificationOf(sheetOverlay)->isVisible());
        QTRY_VERIFY(notificationOf(sheetOverlay) && notificationOf(sheetOverlay)->isVisible());
        SpokenNotification* spoken = notificationOf(sheetOverlay);
        QVERIFY(!notificationOf(mainOverlay) || !notificationOf(mainOverlay)->isVisible());
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(spoken);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("Pinned"));
        QVERIFY(!notification->state().invisible && !notification->state().focusable);
        QCOMPARE(spoken->geometry(), QRect(sheetOverlay->mapToGlobal(QPoint()), sheetOverlay->size()));
        QVERIFY(answer->hasFocus());

        manager.show(QStringLiteral("Unpinned"), 0.6);
        QTRY_COMPARE(notification->text(QAccessible::Name), QStringLiteral("Unpinned"));
        QVERIFY(spoken->isVisible());
        QVERIFY(!notificationOf(mainOverlay) || !notificationOf(mainOverlay)->isVisible());
        QVERIFY(answer->hasFocus());

        QTRY_VERIFY_WITH_TIMEOUT(!sheetOverlay->isVisible(), 3000);
        QVERIFY(!spoken->isVisible());
    }

    // A notification is a window of its own, yet it goes out of a screen reader's sight with the window that
    // shows its message, does not come back with it, and tells nothing while that is out of sight.
    void aNotificationGoesWithItsOwner() {
        Host host;
        auto* owner = new QWidget(&host.window);
        owner->show();
        auto* notification = new SpokenNotification(owner);
        notification->announce(QStringLiteral("Pinned"));
        QVERIFY(notification->isVisible());
        QCOMPARE(notification->geometry().topLeft(), owner->mapToGlobal(QPoint()));
        host.window.hide();
        QVERIFY(!notification->isVisible());
        host.window.show();
        QVERIFY(!notification->isVisible());
        // Nothing is told for an owner out of sight.
        owner->hide();
        notification->announce(QStringLiteral("Unpinned"));
        QVERIFY(!notification->isVisible());
        host.window.hide();
        owner->show();
        notification->announce(QStringLiteral("Unpinned"));
        QVERIFY(!notification->isVisible());
    }

    void staysAboveContentAddedWhileShowing() {
        ToastManager manager;
        Host host;
        auto* overlay = new ToastOverlay(manager, &host.window);
        manager.show(QStringLiteral("Pinned"), 5);
        auto* added = new QWidget(&host.window);
        added->show();
        QCOMPARE(host.window.children().last(), overlay);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestToastOverlay)
#include "test_toast_overlay.moc"
