/*
 * Drives MainWindowFocusManager through its public calls and watches two signals: focusAttempted
 * carries the number of each try, and windowFocused marks a success. A request is served on a
 * later turn of the event loop. Without a window the manager tries five times with growing gaps,
 * then keeps the request pending until attach() supplies one, which starts a fresh attempt
 * numbered 0. detach() drops both the window and the request, while a deleted window is only
 * forgotten.
 */
#include "TestEnvironment.h"
#include "ui/kit/MainWindowFocusManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWidget>

// Timings are checked loosely: the order and number of attempts exactly, the gaps only from below,
// since a busy machine may run a timer late but never early.
class TestMainWindowFocusManager : public QObject {
    Q_OBJECT

    struct Attempt {
        // The value focusAttempted carried: 0 for the first try of a series, counting up on each
        // retry.
        int number;
        // Milliseconds on the test's clock when the signal arrived.
        qint64 atMs;
    };

private Q_SLOTS:
    void requestWithAttachedWindowFocusesOnNextTurn() {
        MainWindowFocusManager focus;
        QSignalSpy attempts(&focus, &MainWindowFocusManager::focusAttempted);
        QSignalSpy focused(&focus, &MainWindowFocusManager::windowFocused);
        QWidget window;
        focus.attach(&window);
        QVERIFY(attempts.isEmpty());

        // Two requests before the loop runs give two attempts but only one focus.
        focus.requestFocus();
        focus.requestFocus();
        QVERIFY(focus.isFocusPending());
        QVERIFY2(focused.isEmpty(), "nothing happens before the next turn");

        QTRY_COMPARE(attempts.size(), 2);
        // The first attempt does the work; the second finds nothing pending.
        QCOMPARE(focused.size(), 1);
        QVERIFY(!focus.isFocusPending());
        QVERIFY(window.isVisible());
        // 100 ms more with no new attempt shows that no retry follows a success.
        QTest::qWait(100);
        QCOMPARE(attempts.size(), 2);
    }

    void requestWithoutWindowRetriesFiveTimesThenWaitsForAttach() {
        QElapsedTimer clock;
        QList<Attempt> attempts;
        MainWindowFocusManager focus;
        connect(&focus, &MainWindowFocusManager::focusAttempted, this, [&](int attempt) {
            attempts.append({attempt, clock.elapsed()});
        });
        clock.start();
        QSignalSpy focused(&focus, &MainWindowFocusManager::windowFocused);

        focus.requestFocus();
        // Five tries take at least 50 + 100 + 200 + 400 = 750 ms; the 10 s limit leaves room for a
        // slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(attempts.size(), 5, 10000);
        // 600 ms of quiet after the fifth try shows the retries have stopped.
        QTest::qWait(600);
        QCOMPARE(attempts.size(), 5);
        const qint64 gaps[] = {50, 100, 200, 400};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(attempts.at(i).number, i);
            if (i > 0)
                QVERIFY2(attempts.at(i).atMs - attempts.at(i - 1).atMs >= gaps[i - 1],
                         qPrintable(QStringLiteral("attempt %1 at %2 ms").arg(i).arg(attempts.at(i).atMs)));
        }
        QVERIFY(focus.isFocusPending());
        QVERIFY(focused.isEmpty());

        QWidget window;
        focus.attach(&window);
        QTRY_COMPARE(focused.size(), 1);
        // Attaching makes a sixth attempt, numbered 0 again, and it succeeds.
        QCOMPARE(attempts.size(), 6);
        QCOMPARE(attempts.last().number, 0);
        QVERIFY(!focus.isFocusPending());
        QVERIFY(window.isVisible());
    }

    void attachingTheSameWindowAgainSchedulesNothing() {
        MainWindowFocusManager focus;
        QSignalSpy attempts(&focus, &MainWindowFocusManager::focusAttempted);
        QWidget window;
        QWidget other;
        focus.attach(&window);
        focus.requestFocus();
        // Attaching the window it already has, while a request is pending, schedules no second
        // attempt.
        focus.attach(&window);
        QTRY_COMPARE(attempts.size(), 1);

        // With nothing pending, another window is only remembered.
        focus.attach(&other);
        QCOMPARE(focus.window(), &other);
        QTest::qWait(100);
        QCOMPARE(attempts.size(), 1);
        QVERIFY(!other.isVisible());
    }

    void detachDropsThePendingRequest() {
        MainWindowFocusManager focus;
        QSignalSpy attempts(&focus, &MainWindowFocusManager::focusAttempted);
        QSignalSpy focused(&focus, &MainWindowFocusManager::windowFocused);
        QWidget window;
        focus.attach(&window);
        focus.requestFocus();
        focus.detach();
        QCOMPARE(focus.window(), nullptr);
        QVERIFY(!focus.isFocusPending());

        // The attempt already scheduled finds neither window nor request, and schedules no retry.
        QTRY_COMPARE(attempts.size(), 1);
        QTest::qWait(200);
        QCOMPARE(attempts.size(), 1);
        QVERIFY(focused.isEmpty());
        QVERIFY(!window.isVisible());
    }

    void destroyedWindowIsForgotten() {
        MainWindowFocusManager focus;
        QSignalSpy focused(&focus, &MainWindowFocusManager::windowFocused);
        auto* window = new QWidget;
        focus.attach(window);
        // Deleting the window clears the manager's pointer without any call to detach().
        delete window;
        QCOMPARE(focus.window(), nullptr);

        focus.requestFocus();
        QTest::qWait(100);
        QVERIFY(focused.isEmpty());
        // With no window the request stays pending, and nothing is focused.
        QVERIFY(focus.isFocusPending());
    }

    void minimisedWindowIsRestored() {
        MainWindowFocusManager focus;
        QSignalSpy focused(&focus, &MainWindowFocusManager::windowFocused);
        QWidget window;
        window.showMinimized();
        focus.attach(&window);
        focus.requestFocus();
        // Focusing a minimised window brings it back, visible and no longer minimised.
        QTRY_COMPARE(focused.size(), 1);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestMainWindowFocusManager)
#include "test_main_window_focus_manager.moc"
