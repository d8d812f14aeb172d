/*
 * Checks how a hotkey recorder in its two modes handles key presses in an active window: which
 * presses it records, and which it swallows or lets through to the focused widget and the window's
 * own Ctrl+, shortcut. It also checks when it gives the global shortcut back to the fake backend.
 * Each test builds a Fixture, a shown window with a focused KeySink and a counted settings action,
 * on top of the fake shortcut services. A test then starts a recorder, sends keys and reads the
 * signal spy, the sink's list and the backend's registration list. Timing matters: re-registration
 * happens after HotkeyRecorder::reregistrationDelayMs, so the tests wait or poll past it.
 */
#include "FakeShortcutServices.h"
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/shortcut/HotkeyRecorder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>

// Lets Mode be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(HotkeyRecorder::Mode)

namespace {

// The window's focused widget: it notes every key press that reaches it.
class KeySink : public QWidget {
public:
    explicit KeySink(QWidget* parent)
        : QWidget(parent) {
        // Without a focus policy the widget could not take focus, and QTest::keyClick would
        // deliver nothing it could note.
        setFocusPolicy(Qt::StrongFocus);
    }
    // Holds Qt::Key values, modifiers left out, in arrival order; the tests check membership to
    // decide whether a press reached the window.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

} // namespace

class TestHotkeyRecorder : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        QWidget window;
        // The window owns the sink and the action, so both go away with the stack-allocated
        // Fixture.
        KeySink* sink = new KeySink(&window);
        // The application's own Ctrl+, (the settings), which a recording must not set off.
        QAction* settingsAction = new QAction(&window);
        // Counts activations of the settings action; every row of keyPresses expects it to stay 0
        // while recording.
        int settingsTriggered = 0;

        Fixture() {
            trust.trusted = true;
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(sink);
            settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
            // Window context: the action fires only while this window is active, which is why the
            // tests wait for activation before sending keys.
            settingsAction->setShortcutContext(Qt::WindowShortcut);
            window.addAction(settingsAction);
            // Captures this, so the connection must not outlive the Fixture; the action is deleted
            // with the window, which ends the connection.
            QObject::connect(settingsAction, &QAction::triggered, [this] { ++settingsTriggered; });
            window.show();
            window.activateWindow();
            sink->setFocus();
        }
    };

private Q_SLOTS:
    // A row is recorded when keyRecorded fires once; flags and keyCode are then the expected
    // MacKeyPress fields, and reachesWindow says whether the sink saw the key.
    void keyPresses_data() {
        QTest::addColumn<HotkeyRecorder::Mode>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<qulonglong>("flags");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<bool>("reachesWindow");

        const auto pane = HotkeyRecorder::Mode::SettingsPane;
        const auto onboarding = HotkeyRecorder::Mode::Onboarding;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // Ctrl is command, Super (Meta) control, Alt option.
        QTest::newRow("pane: Ctrl+Alt+K") << pane << int(Qt::Key_K) << (Qt::ControlModifier | Qt::AltModifier) << true
                                          << qulonglong(1572864) << 40 << false;
        // By the table's own rows, Ctrl alone gives 0x100000 and Ctrl+Alt gives 0x180000
        // (1572864), so Alt adds 0x80000, and this 0xC0000 leaves 0x40000 for Super.
        QTest::newRow("pane: Alt+Super+K") << pane << int(Qt::Key_K) << (Qt::AltModifier | Qt::MetaModifier) << true
                                           << qulonglong(0xC0000) << 40 << false;
        QTest::newRow("pane: Ctrl+, beats the app's shortcut")
            << pane << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << qulonglong(0x100000)
            << 43 << false;
        QTest::newRow("pane: Ctrl+Escape") << pane << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                           << true << qulonglong(0x100000) << 53 << false;
        // Pane mode swallows an unmodified press without recording it; the onboarding rows below
        // let the same presses pass.
        QTest::newRow("pane: K alone is swallowed")
            << pane << int(Qt::Key_K) << none << false << qulonglong(0) << 0 << false;
        QTest::newRow("pane: Escape alone is swallowed")
            << pane << int(Qt::Key_Escape) << none << false << qulonglong(0) << 0 << false;
        QTest::newRow("pane: Ctrl+A is refused") << pane << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                 << false << qulonglong(0) << 0 << false;
        // A press of a modifier alone is never recorded, in either mode, and still reaches the
        // window.
        QTest::newRow("pane: Shift alone passes")
            << pane << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << qulonglong(0) << 0
            << true;
        // 0x120000 less Ctrl's 0x100000 leaves 0x20000 for Shift.
        QTest::newRow("onboarding: Shift+Ctrl+K")
            << onboarding << int(Qt::Key_K) << (Qt::ShiftModifier | Qt::ControlModifier) << true << qulonglong(0x120000)
            << 40 << false;
        QTest::newRow("onboarding: K alone passes")
            << onboarding << int(Qt::Key_K) << none << false << qulonglong(0) << 0 << true;
        QTest::newRow("onboarding: Escape alone passes")
            << onboarding << int(Qt::Key_Escape) << none << false << qulonglong(0) << 0 << true;
        QTest::newRow("onboarding: Ctrl+Shift+A is refused and passes")
            << onboarding << int(Qt::Key_A) << (Qt::ControlModifier | Qt::ShiftModifier) << false << qulonglong(0) << 0
            << true;
        QTest::newRow("onboarding: Shift alone passes")
            << onboarding << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << qulonglong(0)
            << 0 << true;
    }

    // Order matters: the window must be active before keys are sent, and the hotkey is registered
    // first so the check after startRecording shows recording unregisters it.
    void keyPresses() {
        QFETCH(HotkeyRecorder::Mode, mode);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, recorded);
        QFETCH(qulonglong, flags);
        QFETCH(int, keyCode);
        QFETCH(bool, reachesWindow);

        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.hotkeys.registerHotkey();
        HotkeyRecorder recorder(f.hotkeys, mode);
        // The spy is attached before recording starts, so no emission can be missed.
        QSignalSpy keyRecorded(&recorder, &HotkeyRecorder::keyRecorded);
        recorder.startRecording();
        QVERIFY(!f.hotkeys.isRegistered());

        QTest::keyClick(f.sink, Qt::Key(key), modifiers);
        QCOMPARE(keyRecorded.size(), recorded ? 1 : 0);
        // A recorded press ends the recording; a swallowed or passed press leaves it running.
        QCOMPARE(recorder.isRecording(), !recorded);
        QCOMPARE(f.sink->keys.contains(key), reachesWindow);
        QCOMPARE(f.settingsTriggered, 0);
        if (recorded) {
            // Takes the first signal emission's first argument and converts it to MacKeyPress.
            const auto press = keyRecorded.first().first().value<MacKeyPress>();
            QCOMPARE(qulonglong(press.modifierFlags), flags);
            QCOMPARE(int(press.keyCode), keyCode);
            QCOMPARE(recorder.recorded(), std::optional<MacKeyPress>(press));
            // The recording is over: the same press now reaches the window and its shortcuts again.
            f.sink->keys.clear();
            QTest::keyClick(f.sink, Qt::Key_K);
            QCOMPARE(f.sink->keys, QList<int>{Qt::Key_K});
            QTest::keyClick(f.sink, Qt::Key_Comma, Qt::ControlModifier);
            QCOMPARE(f.settingsTriggered, 1);
        }
        // The pane registers the stored shortcut once more 0.1 s after a recorded press; the
        // onboarding leaves that to its owner.
        const int registrations = f.backend.registrations.size();
        // The extra 100 ms is slack so the timer has surely fired.
        QTest::qWait(HotkeyRecorder::reregistrationDelayMs + 100);
        const bool reregistered = recorded && mode == HotkeyRecorder::Mode::SettingsPane;
        QCOMPARE(f.backend.registrations.size(), registrations + (reregistered ? 1 : 0));
    }

    // Stopping with no press recorded still re-registers, after the delay, whatever the settings
    // hold.
    void stopRegistersTheStoredShortcutAgain() {
        Fixture f;
        f.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, 40);
        // Stored as settings flags, 0x180000 (Ctrl and Alt by the data table); the backend
        // receives the pair checked below, (40, 0x900), so the modifiers arrive in another
        // encoding than the one stored.
        f.defaults.setValue(SettingsKeys::globalHotkeyModifiers, 0x180000);
        HotkeyRecorder recorder(f.hotkeys, HotkeyRecorder::Mode::SettingsPane);
        recorder.toggleRecording();
        QVERIFY(recorder.isRecording());
        recorder.toggleRecording();
        QVERIFY(!recorder.isRecording());
        // Half the delay in, nothing may be registered yet; QTRY_COMPARE then polls until the
        // timer fires.
        QTest::qWait(HotkeyRecorder::reregistrationDelayMs / 2);
        QVERIFY(f.backend.registrations.isEmpty());
        QTRY_COMPARE(f.backend.registrations.size(), 1);
        QCOMPARE(f.backend.registrations.first(), (QPair<quint32, quint32>(40, 0x900)));
        // Stopped: presses reach the window again.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(f.sink, Qt::Key_K);
        QCOMPARE(f.sink->keys, QList<int>{Qt::Key_K});
    }

    void goingAwayWhileRecordingGivesTheShortcutBack_data() {
        QTest::addColumn<HotkeyRecorder::Mode>("mode");
        QTest::newRow("settings pane") << HotkeyRecorder::Mode::SettingsPane;
        QTest::newRow("onboarding") << HotkeyRecorder::Mode::Onboarding;
    }

    void goingAwayWhileRecordingGivesTheShortcutBack() {
        QFETCH(HotkeyRecorder::Mode, mode);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        {
            // The inner scope destroys the recorder while it is still recording, which is the case
            // under test.
            HotkeyRecorder recorder(f.hotkeys, mode);
            recorder.startRecording();
        }
        // The filter went with it: a qualifying press is no shortcut now, it reaches the window.
        QTest::keyClick(f.sink, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.sink->keys.contains(Qt::Key_K));
        // Polled, because the shortcut may come back through a deferred registration.
        QTRY_VERIFY(f.hotkeys.isRegistered());
        // Nothing was stored in the settings, so the registered pair (49, 0x300) is the one used
        // by default.
        QCOMPARE(f.backend.registrations, (QList<QPair<quint32, quint32>>{{49, 0x300}}));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestHotkeyRecorder)
#include "test_hotkey_recorder.moc"
