/*
 * Timing tests for ToastManager. show() sets the message and the showing state at once, and a hide
 * follows once the given number of seconds has passed. Each test measures when isShowingChanged
 * reports the hide, against a clock started at a known show. The cases are replacement by a later
 * toast, a shorter replacement, a repeat of the same text, a show after a hide, and durations that
 * cannot be used. Signal spies are created after earlier shows, so they only count what the next
 * call causes.
 */
#include "TestEnvironment.h"
#include "logic/toasts/ToastManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

// Durations are scaled down (1 s of the real timings = 200 ms here) so the suite stays fast; the
// margins around each expected moment absorb a busy machine's timer lag.
class TestToastManager : public QObject {
    Q_OBJECT

    static constexpr double unit = 0.2;
    // Must stay equal to unit in milliseconds: show() is given seconds (unit), while waits and
    // time windows use unitMs.
    static constexpr int unitMs = 200;

    // Waits until `manager` hides, and returns how long after `clock` started that happened.
    static qint64 hiddenAfter(const ToastManager& manager, const QElapsedTimer& clock) {
        // Timers only fire inside the event loop, so the manager cannot hide between this check
        // and the wait. If it has already hidden, the elapsed time is returned at once. A toast
        // that never hides is not left to hang the test: the wait gives up after ten units and
        // returns a time that the callers' windows reject.
        QSignalSpy hides(&manager, &ToastManager::isShowingChanged);
        if (manager.isShowing())
            hides.wait(10 * unitMs);
        return clock.elapsed();
    }

private Q_SLOTS:
    void startsHidden() {
        ToastManager manager;
        QCOMPARE(manager.message(), QString());
        QVERIFY(!manager.isShowing());
    }

    void showsAtOnceAndHidesAfterItsDuration() {
        ToastManager manager;
        QSignalSpy showing(&manager, &ToastManager::isShowingChanged);
        QSignalSpy messages(&manager, &ToastManager::messageChanged);
        QElapsedTimer clock;
        clock.start();

        // 2 * unit is 0.4 s, so the hide is expected in the window [400, 600) ms.
        manager.show(QStringLiteral("Copied to clipboard"), 2 * unit);
        QCOMPARE(manager.message(), QStringLiteral("Copied to clipboard"));
        QVERIFY(manager.isShowing());
        // The entrance must raise exactly one isShowingChanged and one messageChanged.
        QCOMPARE(showing.size(), 1);
        QCOMPARE(messages.size(), 1);

        const qint64 hiddenAt = hiddenAfter(manager, clock);
        QVERIFY(!manager.isShowing());
        QVERIFY2(hiddenAt >= 2 * unitMs && hiddenAt < 3 * unitMs, qPrintable(QString::number(hiddenAt)));
        // The last text stays after hiding.
        QCOMPARE(manager.message(), QStringLiteral("Copied to clipboard"));
        // The second isShowingChanged is the hide; no other state change may have been emitted.
        QCOMPARE(showing.size(), 2);
    }

    void laterToastGetsItsOwnFullTime() {
        // A for 2 s, B for 2 s one second later: B stays until 3 s; nothing hides it at 2 s.
        ToastManager manager;
        QElapsedTimer clock;
        clock.start();
        manager.show(QStringLiteral("A"), 2 * unit);
        QTest::qWait(unitMs);
        // Created after A's entrance, so only changes caused by B are counted.
        QSignalSpy showing(&manager, &ToastManager::isShowingChanged);
        manager.show(QStringLiteral("B"), 2 * unit);
        QCOMPARE(manager.message(), QStringLiteral("B"));
        QVERIFY2(showing.isEmpty(), "a replacing toast makes no second entrance");

        const qint64 hiddenAt = hiddenAfter(manager, clock);
        // B starts at about 200 ms and lasts 400 ms, so it hides at 600 ms or later. A lower bound
        // of 600 rejects a hide at A's end (400 ms), and an upper bound of 800 rejects a toast
        // that lingers.
        QVERIFY2(hiddenAt >= 3 * unitMs && hiddenAt < 4 * unitMs, qPrintable(QString::number(hiddenAt)));
    }

    void shorterLaterToastIsNotKeptByTheEarlierWait() {
        // A for 4 s, B for 0.5 s one second later: hidden at 1.5 s; A's wait ending at 4 s does nothing.
        ToastManager manager;
        QElapsedTimer clock;
        clock.start();
        manager.show(QStringLiteral("A"), 4 * unit);
        QTest::qWait(unitMs);
        // 0.5 * unit is 0.1 s, so B ends near 300 ms, long before A's 800 ms.
        manager.show(QStringLiteral("B"), 0.5 * unit);

        const qint64 hiddenAt = hiddenAfter(manager, clock);
        QVERIFY2(hiddenAt >= 1.5 * unitMs && hiddenAt < 3 * unitMs, qPrintable(QString::number(hiddenAt)));

        QSignalSpy showing(&manager, &ToastManager::isShowingChanged);
        // Waits until one unit past the moment A's 4-unit wait would end (800 ms), so a timer left
        // over from A would have fired and shown up in the spy.
        QTest::qWait(4 * unitMs - int(clock.elapsed()) + unitMs);
        QVERIFY(showing.isEmpty());
        QVERIFY(!manager.isShowing());
    }

    void sameMessageRestartsTheTimeWithoutAChange() {
        ToastManager manager;
        QElapsedTimer clock;
        manager.show(QStringLiteral("Pinned"), 2 * unit);
        QTest::qWait(unitMs);
        QSignalSpy messages(&manager, &ToastManager::messageChanged);
        QSignalSpy showing(&manager, &ToastManager::isShowingChanged);
        // The clock starts at the repeat. The [400, 600) window therefore proves the full time was
        // restarted; the first show alone would have hidden it about 200 ms from here.
        clock.start();
        manager.show(QStringLiteral("Pinned"), 2 * unit);
        QVERIFY(messages.isEmpty());
        QVERIFY(showing.isEmpty());

        const qint64 hiddenAt = hiddenAfter(manager, clock);
        QVERIFY2(hiddenAt >= 2 * unitMs && hiddenAt < 3 * unitMs, qPrintable(QString::number(hiddenAt)));
    }

    void showingAgainAfterHidingEntersAgain() {
        ToastManager manager;
        // A duration of zero still shows first; the hide comes from the event loop.
        manager.show(QStringLiteral("Pinned"), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isShowing(), 1000);
        QSignalSpy showing(&manager, &ToastManager::isShowingChanged);
        // Same text as before. Unlike a repeat while showing, this call must make a new entrance,
        // because the toast was already hidden.
        manager.show(QStringLiteral("Pinned"), 0.1);
        QCOMPARE(showing.size(), 1);
        QVERIFY(manager.isShowing());
    }

    void unusableDurationHidesOnTheNextTurn_data() {
        QTest::addColumn<double>("duration");
        QTest::newRow("negative") << -3.0;
        // NaN is neither negative nor positive, so it needs its own row.
        QTest::newRow("not a number") << std::nan("");
    }

    void unusableDurationHidesOnTheNextTurn() {
        QFETCH(double, duration);
        ToastManager manager;
        manager.show(QStringLiteral("Version restored"), duration);
        // Even with an unusable duration the toast shows at once; only the hide is put off to the
        // event loop.
        QVERIFY(manager.isShowing());
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isShowing(), 1000);
    }
};

CORVANTHINE_TEST_MAIN(TestToastManager)
#include "test_toast_manager.moc"
