/*
 * Checks the launch-at-login switch model against a fake login-item service. The model reads the
 * registration when it is built, passes each user toggle to setEnabled, reports the outcome as a
 * status message and reads the system again on refreshStatus. The fake's duringChange hook runs
 * inside setEnabled, so tests can look at the model in the middle of a change or call it again
 * from there. Setting failure makes setEnabled return that text and leave enabled as it was, so
 * the switch must fall back to the real state.
 */
#include "TestEnvironment.h"
#include "logic/settings/LaunchAtLoginSwitch.h"
#include "platform/LoginItemService.h"

#include <QSignalSpy>
#include <functional>

namespace {

// A registration the test sets and breaks at will; it records each change asked of it.
class FakeLoginItemService : public LoginItemService {
public:
    bool isEnabled() const override { return enabled; }
    // The request is recorded before the hook runs, so a nested call made from the hook appears
    // after it in requests. When failure is set, its text is returned and enabled keeps its old
    // value.
    std::optional<QString> setEnabled(bool on) override {
        requests.append(on);
        if (duringChange)
            duringChange();
        if (failure)
            return failure;
        enabled = on;
        return std::nullopt;
    }

    bool enabled = false;
    std::optional<QString> failure;
    QList<bool> requests;
    std::function<void()> duringChange;
};

} // namespace

class TestLaunchAtLoginSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsAtTheRegistration() {
        FakeLoginItemService service;
        service.enabled = true;
        LaunchAtLoginSwitch model(service);
        QVERIFY(model.launchAtLogin());
        QVERIFY(!model.isProcessing());
        QCOMPARE(model.feedbackMessage(), std::nullopt);
    }

    void userChangesRegisterAndSaySo() {
        FakeLoginItemService service;
        LaunchAtLoginSwitch model(service);
        bool processingDuringChange = false;
        // The flag is read inside setEnabled, so it proves the model counts as processing while
        // the service call is still running, not only before or after it.
        service.duringChange = [&] { processingDuringChange = model.isProcessing(); };

        model.userChanged(true);
        QVERIFY(processingDuringChange);
        QVERIFY(!model.isProcessing());
        QVERIFY(model.launchAtLogin());
        QCOMPARE(model.feedbackMessage(),
                 (StatusMessage{QStringLiteral("Corvanthine will start after you log in."), false}));

        model.userChanged(false);
        QVERIFY(!model.launchAtLogin());
        QCOMPARE(model.feedbackMessage(), (StatusMessage{QStringLiteral("Launch at login is disabled."), false}));
        QCOMPARE(service.requests, (QList<bool>{true, false}));
    }

    void aFailedChangePutsTheSwitchBack() {
        FakeLoginItemService service;
        // The error text is expected word for word after the "Could not update login item: "
        // prefix, with the message's error flag set to true.
        service.failure = QStringLiteral("Permission denied (/home/me/.config/autostart/app.Corvanthine.desktop)");
        LaunchAtLoginSwitch model(service);
        QSignalSpy changed(&model, &LaunchAtLoginSwitch::changed);

        model.userChanged(true);
        QVERIFY(!model.launchAtLogin());
        QCOMPARE(model.feedbackMessage(),
                 (StatusMessage{QStringLiteral("Could not update login item: Permission denied "
                                               "(/home/me/.config/autostart/app.Corvanthine.desktop)"),
                                true}));
        // No second attempt follows.
        QCOMPARE(service.requests.size(), 1);
        // The switch ends where it began, yet changed must still have been emitted.
        QVERIFY(!changed.isEmpty());
    }

    void aChangeWhileOneIsAppliedIsIgnored() {
        FakeLoginItemService service;
        LaunchAtLoginSwitch model(service);
        // The hook calls userChanged(false) while true is still being applied. The single recorded
        // request shows the nested call is dropped rather than queued, and the switch keeps the
        // outer value.
        service.duringChange = [&] { model.userChanged(false); };
        model.userChanged(true);
        QCOMPARE(service.requests, QList<bool>{true});
        QVERIFY(model.launchAtLogin());
    }

    void refreshingFollowsTheSystemAndKeepsTheMessage() {
        FakeLoginItemService service;
        LaunchAtLoginSwitch model(service);
        model.userChanged(true);
        const std::optional<StatusMessage> message = model.feedbackMessage();

        // Removed elsewhere (another tool, the user's own hands).
        service.enabled = false;
        // refreshStatus only reads isEnabled again. It makes no new setEnabled request, and the
        // message from the earlier toggle stays as it was.
        model.refreshStatus();
        QVERIFY(!model.launchAtLogin());
        QCOMPARE(model.feedbackMessage(), message);
        QCOMPARE(service.requests.size(), 1);
    }
};

CORVANTHINE_TEST_MAIN(TestLaunchAtLoginSwitch)
#include "test_launch_at_login_switch.moc"
