/*
 * Checks that DockVisibilityController asks the desktop adapter only when the requested activation
 * policy differs from the one it holds. Each change or refusal is logged in the ui category, and
 * the held policy stays unchanged when the desktop refuses. A fake adapter records every request
 * and answers with a fixed yes or no. The last test uses the real desktop adapter.
 */
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/log/Logger.h"
#include "logic/settings/DockVisibilityController.h"

#include <QCoreApplication>

namespace {

// Stands in for the desktop; may refuse every change.
class FakeActivationPolicy : public ActivationPolicyAdapter {
public:
    explicit FakeActivationPolicy(bool accepts)
        : m_accepts(accepts) {}
    // Records every request, accepted or refused, so the tests can check both the number and the
    // order of the calls the controller made.
    bool apply(ActivationPolicy policy) override {
        requests.append(policy);
        return m_accepts;
    }
    QList<ActivationPolicy> requests;

private:
    bool m_accepts;
};

} // namespace

class TestDockVisibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appliesOnlyRealChanges() {
        CapturedLog log;
        FakeActivationPolicy desktop(true);
        DockVisibilityController dock(desktop);
        QCOMPARE(dock.currentPolicy(), ActivationPolicy::Regular);

        // Regular is the starting policy, so asking for it again must neither reach the desktop
        // nor log anything.
        dock.setActivationPolicy(ActivationPolicy::Regular);
        QVERIFY(desktop.requests.isEmpty());
        QVERIFY(log.entries().isEmpty());

        dock.setActivationPolicy(ActivationPolicy::Accessory);
        // The repeated Accessory is dropped, so three of the four requests reach the desktop;
        // Accessory and Prohibited both log as hidden, and Regular logs as visible.
        dock.setActivationPolicy(ActivationPolicy::Accessory);
        dock.setActivationPolicy(ActivationPolicy::Prohibited);
        dock.setActivationPolicy(ActivationPolicy::Regular);
        QCOMPARE(desktop.requests,
                 (QList{ActivationPolicy::Accessory, ActivationPolicy::Prohibited, ActivationPolicy::Regular}));
        QCOMPARE(dock.currentPolicy(), ActivationPolicy::Regular);
        QCOMPARE(log.messages(), (QStringList{QStringLiteral("Dock icon visibility changed: hidden"),
                                              QStringLiteral("Dock icon visibility changed: hidden"),
                                              QStringLiteral("Dock icon visibility changed: visible")}));
        for (const LogEntry& entry : log.entries()) {
            QCOMPARE(entry.level, LogLevel::Debug);
            QCOMPARE(entry.category, Logger::ui().category());
        }
    }

    void refusedChangeIsLoggedAndTriedAgain() {
        CapturedLog log;
        FakeActivationPolicy desktop(false);
        DockVisibilityController dock(desktop);

        // The desktop refuses, so the held policy stays Regular, and the second identical request
        // is sent again rather than skipped as no change.
        dock.setActivationPolicy(ActivationPolicy::Accessory);
        dock.setActivationPolicy(ActivationPolicy::Accessory);
        QCOMPARE(dock.currentPolicy(), ActivationPolicy::Regular);
        QCOMPARE(desktop.requests.size(), 2);
        QCOMPARE(log.messages(), QStringList(2, QStringLiteral("Failed to change dock icon visibility")));
        QCOMPARE(log.entries().first().level, LogLevel::Error);
        QCOMPARE(log.entries().first().category, Logger::ui().category());
    }

    void desktopAdapterKeepsThePolicy() {
        DesktopActivationPolicy desktop;
        DockVisibilityController dock(desktop);
        dock.setActivationPolicy(ActivationPolicy::Accessory);
        QCOMPARE(dock.currentPolicy(), ActivationPolicy::Accessory);
        QCOMPARE(desktop.policy(), ActivationPolicy::Accessory);
    }
};

CORVANTHINE_TEST_MAIN(TestDockVisibility)
#include "test_dock_visibility.moc"
