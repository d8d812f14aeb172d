/*
 * Drives HotkeyManager through fake shortcut services and checks what reaches the fake backend
 * (registrations, unregister calls, simulated presses and losses) and the log lines it writes.
 * Each Fixture joins settings, backend, accessibility trust and manager, with trust on by default.
 * Log lines are compared as category, level and message triples, so order and severity count as
 * well as text. Shortcuts come either from arguments or from the stored settings, which are turned
 * into a key code and a modifier mask before registering. For example, the stored defaults give
 * key 49 with mask 0x300, logged as "modifiers: 768".
 */
#include "FakeShortcutServices.h"
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using Registration = QPair<quint32, quint32>;

namespace {

// Reduces a log entry to the three parts the tests compare. The defaulted == lets QCOMPARE check
// whole lists of lines.
struct Line {
    QString category;
    LogLevel level;
    QString message;
    friend bool operator==(const Line&, const Line&) = default;
};

QList<Line> linesOf(const CapturedLog& log) {
    QList<Line> lines;
    for (const LogEntry& entry : log.entries())
        lines.append({entry.category, entry.level, entry.message});
    return lines;
}

const QString hotkey = QStringLiteral("hotkey");
const QString permissions = QStringLiteral("permissions");

} // namespace

namespace QTest {
// Lets QCOMPARE print a Line when a comparison fails. QTest frees the returned buffer with
// delete[], which is why the text is copied with qstrdup.
template <> char* toString(const Line& line) {
    return qstrdup(qPrintable(QStringLiteral("[%1 %2] %3").arg(line.category).arg(int(line.level)).arg(line.message)));
}
} // namespace QTest

class TestHotkeyManager : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        HotkeyManager& manager = hotkeys;

        // Trust defaults to granted, so most tests register without the permission warning line.
        explicit Fixture(bool trusted = true) { trust.trusted = trusted; }
    };

private Q_SLOTS:
    void registersStoredShortcut_data() {
        QTest::addColumn<QVariant>("storedKeyCode");
        QTest::addColumn<QVariant>("storedModifiers");
        QTest::addColumn<Registration>("expected");

        // Nothing stored: key 49 and the default modifiers give mask 0x300. The row "recorded
        // option-command-K" stores 1572864 (0x180000), which becomes mask 0x900.
        QTest::newRow("defaults") << QVariant() << QVariant() << Registration{49, 0x300};
        QTest::newRow("recorded option-command-K") << QVariant(40) << QVariant(1572864) << Registration{40, 0x900};
        // An invalid key and invalid modifiers both fall back, so the result equals the "defaults"
        // row.
        QTest::newRow("hand-edited nonsense counts as the defaults")
            << QVariant(-3) << QVariant(QStringLiteral("shift")) << Registration{49, 0x300};
        // Key 70000 is above 65535, so only the key falls back to 49. The valid modifier 0x40000
        // is kept and becomes mask 0x1000, showing that each field is checked on its own.
        QTest::newRow("key code too wide") << QVariant(70000) << QVariant(0x40000) << Registration{49, 0x1000};
    }

    void registersStoredShortcut() {
        QFETCH(QVariant, storedKeyCode);
        QFETCH(QVariant, storedModifiers);
        QFETCH(Registration, expected);

        Fixture f;
        if (storedKeyCode.isValid())
            f.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, storedKeyCode);
        if (storedModifiers.isValid())
            f.defaults.setValue(SettingsKeys::globalHotkeyModifiers, storedModifiers);
        // Created right before the call under test, so the expected list holds only the line for
        // this registration.
        CapturedLog log;
        f.manager.registerHotkey();

        QCOMPARE(f.backend.registrations, QList<Registration>{expected});
        QVERIFY(f.manager.isRegistered());
        QCOMPARE(linesOf(log), (QList<Line>{{hotkey, LogLevel::Info,
                                             QStringLiteral("Hotkey registered - keyCode: %1, modifiers: %2")
                                                 .arg(expected.first)
                                                 .arg(expected.second)}}));
    }

    void givenValuesOverrideSettings() {
        Fixture f;
        f.defaults.setValue(SettingsKeys::globalHotkeyModifiers, 0x1C0000);
        // A value given as an argument replaces only its own field. Key 0 is paired with the
        // stored 0x1C0000, which gives 0x1900. The given mask 0x200 is passed to the backend as it
        // is and paired with default key 49. Giving both uses neither stored value.
        f.manager.registerHotkey(0);
        f.manager.registerHotkey(std::nullopt, 0x200);
        f.manager.registerHotkey(12, 0x100);
        QCOMPARE(f.backend.registrations, (QList<Registration>{{0, 0x1900}, {49, 0x200}, {12, 0x100}}));
    }

    void untrustedRegistrationWarnsAndTriesAnyway() {
        // Without trust the manager logs an Error line but still calls the backend, and then logs
        // the usual success line.
        Fixture f(false);
        CapturedLog log;
        f.manager.registerHotkey();
        QCOMPARE(f.backend.registrations.size(), 1);
        QCOMPARE(
            linesOf(log),
            (QList<Line>{{hotkey, LogLevel::Error,
                          QStringLiteral("Accessibility permissions not granted. Hotkey registration may fail.")},
                         {hotkey, LogLevel::Info, QStringLiteral("Hotkey registered - keyCode: 49, modifiers: 768")}}));
    }

    void failedRegistrationLogsStatus() {
        Fixture f;
        // A refused grab gives two Error lines, the second carrying the backend status number.
        f.backend.nextResult = HotkeyRegistrationResult::failure(10, QStringLiteral("taken"));
        CapturedLog log;
        f.manager.registerHotkey();
        QVERIFY(!f.manager.isRegistered());
        QCOMPARE(linesOf(log),
                 (QList<Line>{{hotkey, LogLevel::Error,
                               QStringLiteral("Failed to register hotkey - keyCode: 49, modifiers: 768")},
                              {hotkey, LogLevel::Error, QStringLiteral("X11 key grab failed with status: 10")}}));

        // Nothing was registered, so there is nothing to take back.
        log.clear();
        // A failed registration leaves nothing to undo: no unregister call reaches the backend and
        // nothing is logged.
        f.manager.unregisterHotkey();
        QVERIFY(log.entries().isEmpty());
        QCOMPARE(f.backend.unregisterCalls, 0);
    }

    // A registration the desktop takes back later (a keyboard change whose re-grab fails) is logged
    // as a refused registration of the same shortcut, and the shortcut counts as not registered.
    void lostRegistrationIsLoggedAndReported() {
        QList<Line> refusalLines;
        {
            // A separate fixture whose first grab is refused for the same shortcut. Its lines
            // serve as the reference for a registration lost later. The inner scope destroys this
            // fixture before the main one is built.
            Fixture refused;
            refused.backend.nextResult = HotkeyRegistrationResult::failure(10, QStringLiteral("taken"));
            CapturedLog refusedLog;
            refused.manager.registerHotkey(40, 0x900);
            refusalLines = linesOf(refusedLog);
        }

        Fixture f;
        f.manager.registerHotkey(40, 0x900);
        QVERIFY(f.manager.isRegistered());
        CapturedLog log;
        // Simulates the backend dropping a grab that had succeeded. The manager must then treat
        // the shortcut as not registered and log exactly what a refusal would have logged.
        f.backend.lose(HotkeyRegistrationResult::failure(10, QStringLiteral("taken")));
        QVERIFY(!f.manager.isRegistered());
        QCOMPARE(linesOf(log).size(), 2);
        QCOMPARE(linesOf(log).first(),
                 (Line{hotkey, LogLevel::Error,
                       QStringLiteral("Failed to register hotkey - keyCode: 40, modifiers: 2304")}));
        QCOMPARE(linesOf(log), refusalLines);

        // Nothing is left to take back; a new registration works again.
        log.clear();
        // After a loss nothing is left to undo, and a new registration succeeds again.
        f.manager.unregisterHotkey();
        QCOMPARE(f.backend.unregisterCalls, 0);
        QVERIFY(log.entries().isEmpty());
        f.manager.registerHotkey();
        QVERIFY(f.manager.isRegistered());
    }

    void unregisterOnlyWhatIsRegistered() {
        Fixture f;
        CapturedLog log;
        // Unregistering with nothing registered makes no backend call and writes no log line.
        f.manager.unregisterHotkey();
        QVERIFY(log.entries().isEmpty());
        QCOMPARE(f.backend.unregisterCalls, 0);

        f.manager.registerHotkey();
        log.clear();
        // Registering over an existing grab first unregisters it, so the Debug "Hotkey
        // unregistered" line comes before the new success line.
        f.manager.registerHotkey(40, 0x900);
        QCOMPARE(f.backend.unregisterCalls, 1);
        QCOMPARE(linesOf(log).first(), (Line{hotkey, LogLevel::Debug, QStringLiteral("Hotkey unregistered")}));

        log.clear();
        f.manager.unregisterHotkey();
        // The second call finds nothing registered, so the count rises from 1 to 2, not 3, and
        // only one line is logged.
        f.manager.unregisterHotkey();
        QCOMPARE(f.backend.unregisterCalls, 2);
        QCOMPARE(linesOf(log), (QList<Line>{{hotkey, LogLevel::Debug, QStringLiteral("Hotkey unregistered")}}));
        QVERIFY(!f.manager.isRegistered());
    }

    void unregistersWhenDestroyed() {
        // Built by hand rather than through Fixture so that backend, trust and settings are
        // declared first and outlive the manager. The manager's destructor then undoes the grab on
        // the backend.
        FakeHotkeyBackend backend;
        FakeAccessibilityTrust trust;
        trust.trusted = true;
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        {
            HotkeyManager manager(defaults, backend, trust);
            manager.registerHotkey();
        }
        QCOMPARE(backend.unregisterCalls, 1);
        QVERIFY(!backend.registered);
    }

    void registerIfPermitted() {
        Fixture f(false);
        f.manager.registerHotkey(40, 0x900);
        CapturedLog log;
        // The registration from the start of this test was made even without trust. The
        // permission-gated path does not touch it and only logs a skip line at Default level under
        // the permissions category.
        f.manager.registerHotkeyIfPermitted();
        // Without the permission an earlier registration stays as it is.
        QCOMPARE(linesOf(log),
                 (QList<Line>{{permissions, LogLevel::Default,
                               QStringLiteral("No accessibility permission, hotkey registration skipped")}}));
        QCOMPARE(f.backend.registrations.size(), 1);
        QCOMPARE(f.backend.unregisterCalls, 0);
        QVERIFY(f.manager.isRegistered());

        f.trust.trusted = true;
        log.clear();
        // With trust granted the stored shortcut 49 with mask 0x300 replaces 40 with mask 0x900,
        // so there is one unregister call before the new grab.
        f.manager.registerHotkeyIfPermitted();
        QCOMPARE(linesOf(log),
                 (QList<Line>{
                     {permissions, LogLevel::Info, QStringLiteral("Permission already granted, registering hotkey")},
                     {hotkey, LogLevel::Debug, QStringLiteral("Hotkey unregistered")},
                     {hotkey, LogLevel::Info, QStringLiteral("Hotkey registered - keyCode: 49, modifiers: 768")}}));
        QCOMPARE(f.backend.registrations.last(), (Registration{49, 0x300}));

        // Registered with the stored shortcut already: the grab is kept, and the log reads the same.
        log.clear();
        f.manager.registerHotkeyIfPermitted();
        QCOMPARE(linesOf(log),
                 (QList<Line>{
                     {permissions, LogLevel::Info, QStringLiteral("Permission already granted, registering hotkey")},
                     {hotkey, LogLevel::Info, QStringLiteral("Hotkey registered - keyCode: 49, modifiers: 768")}}));
        QCOMPARE(f.backend.registrations.size(), 2);
        // Asking again for the shortcut that is already grabbed makes no backend call:
        // registrations stay at 2 and unregisterCalls at 1. The success line is logged anyway.
        QCOMPARE(f.backend.unregisterCalls, 1);

        // Another stored shortcut is registered in its place.
        f.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, 40);
        f.manager.registerHotkeyIfPermitted();
        // Only the key changed in the settings, so default modifiers give mask 0x300 with key 40,
        // and the old grab is undone first.
        QCOMPARE(f.backend.registrations.last(), (Registration{40, 0x300}));
        QCOMPARE(f.backend.unregisterCalls, 2);
    }

    void pressIsEmittedAtOnceOncePerPress() {
        Fixture f;
        f.manager.registerHotkey();
        int calls = 0;
        connect(&f.manager, &HotkeyManager::pressed, this, [&calls] { ++calls; });
        // pressed is emitted inside backend.press(), before it returns, with one emission per
        // press. The qWait afterwards shows that no delayed emissions follow.
        f.backend.press();
        QCOMPARE(calls, 1);
        f.backend.press();
        f.backend.press();
        QCOMPARE(calls, 3);
        QTest::qWait(20);
        QCOMPARE(calls, 3);

        // The press goes ahead of work already waiting in the event loop.
        QStringList order;
        connect(&f.manager, &HotkeyManager::pressed, this, [&order] { order.append(QStringLiteral("press")); });
        // Queued before the press, yet it must run after it. This is because press emits directly,
        // while the queued call only runs when QTRY_COMPARE spins the event loop.
        QMetaObject::invokeMethod(
            &f.manager, [&order] { order.append(QStringLiteral("waiting")); }, Qt::QueuedConnection);
        f.backend.press();
        QTRY_COMPARE(order, (QStringList{"press", "waiting"}));
    }

    void pressReachesOnlyConnectedReceivers() {
        Fixture f;
        f.manager.registerHotkey();
        // No receiver: nothing happens.
        f.backend.press();

        QString called;
        const QMetaObject::Connection connection =
            connect(&f.manager, &HotkeyManager::pressed, this, [&called] { called = QStringLiteral("new"); });
        f.backend.press();
        QCOMPARE(called, QStringLiteral("new"));

        called.clear();
        // After disconnecting, a press reaches no slot, so called stays empty.
        disconnect(connection);
        f.backend.press();
        QVERIFY(called.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN(TestHotkeyManager)
#include "test_hotkey_manager.moc"
