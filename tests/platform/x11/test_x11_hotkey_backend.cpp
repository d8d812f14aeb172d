#include "TestEnvironment.h"
#include "X11TestDisplay.h"
#include "platform/AccessibilityTrust.h"
#include "platform/MacKeyCodes.h"
#include "platform/x11/X11HotkeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr quint32 spaceMac = 49;
constexpr quint32 commandShift = 0x300;

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Counts every press of a key that reaches the application's X connection, whether or not the
// backend takes it; installed after the backend, so it sees events first.
class RawKeyPressCounter : public QAbstractNativeEventFilter {
public:
    explicit RawKeyPressCounter(quint8 keyCode)
        : m_keyCode(keyCode) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RawKeyPressCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS &&
            reinterpret_cast<xcb_key_press_event_t*>(event)->detail == m_keyCode)
            ++presses;
        return false;
    }

    int presses = 0;

private:
    quint8 m_keyCode;
};

// Turns a lock key on for the scope of a test and off again afterwards, even when the test fails.
class LockKey {
public:
    explicit LockKey(QString name)
        : m_name(std::move(name)) {
        m_on = !m_name.isEmpty() && xdotool({QStringLiteral("key"), m_name});
    }
    ~LockKey() {
        if (m_on)
            xdotool({QStringLiteral("key"), m_name});
    }
    bool isOn() const { return m_on; }

private:
    QString m_name;
    bool m_on = false;
};

// A second X client, as another program holding shortcuts would be.
class OtherClient {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }

    bool isValid() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    bool grab(quint8 keyCode, quint16 modifiers) {
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 0, root(), modifiers, keyCode,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    // The server's modifier map: keycodes_per_modifier entries for each of the eight modifiers.
    QList<xcb_keycode_t> modifierMap(int* perModifier) {
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        QList<xcb_keycode_t> keys;
        if (!reply)
            return keys;
        *perModifier = reply->keycodes_per_modifier;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        keys = QList<xcb_keycode_t>(codes, codes + 8 * reply->keycodes_per_modifier);
        std::free(reply);
        return keys;
    }

    bool setModifierMap(int perModifier, const QList<xcb_keycode_t>& keys) {
        xcb_set_modifier_mapping_reply_t* reply = xcb_set_modifier_mapping_reply(
            m_connection, xcb_set_modifier_mapping(m_connection, quint8(perModifier), keys.constData()), nullptr);
        const bool done = reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
        std::free(reply);
        return done;
    }

private:
    xcb_connection_t* m_connection;
};

// Moves Num Lock from Mod2 to Mod3 for the scope of a test, as a keyboard setting might, and puts
// the map back afterwards.
class NumLockMovedToMod3 {
public:
    explicit NumLockMovedToMod3(OtherClient& client)
        : m_client(client)
        , m_original(client.modifierMap(&m_perModifier)) {
        constexpr int mod2 = 4, mod3 = 5;
        QList<xcb_keycode_t> moved = m_original;
        for (int i = 0; i < m_perModifier; ++i)
            std::swap(moved[mod2 * m_perModifier + i], moved[mod3 * m_perModifier + i]);
        m_moved = m_perModifier > 0 && m_client.setModifierMap(m_perModifier, moved);
    }
    ~NumLockMovedToMod3() {
        if (m_moved)
            m_client.setModifierMap(m_perModifier, m_original);
    }
    bool isMoved() const { return m_moved; }

private:
    OtherClient& m_client;
    int m_perModifier = 0;
    QList<xcb_keycode_t> m_original;
    bool m_moved = false;
};

const QString pressShortcut = QStringLiteral("ctrl+shift+space");

} // namespace

class TestX11HotkeyBackend : public QObject {
    Q_OBJECT

    // Tells when the application has read everything the server sent, for the checks that nothing
    // (more) arrived.
    X11TestDisplay m_display;

private Q_SLOTS:
    void sessionIsX11() {
        SessionAccessibilityTrust trust;
        QVERIFY(trust.isTrusted(false));
        const std::unique_ptr<HotkeyBackend> backend = createSystemHotkeyBackend();
        QVERIFY(qobject_cast<X11HotkeyBackend*>(backend.get()));
    }

    void firesOncePerPress_data() {
        QTest::addColumn<QString>("lockKey");
        QTest::newRow("no lock") << QString();
        QTest::newRow("Num Lock on") << QStringLiteral("Num_Lock");
        QTest::newRow("Caps Lock on") << QStringLiteral("Caps_Lock");
    }

    void firesOncePerPress() {
        QFETCH(QString, lockKey);
        X11HotkeyBackend backend;
        const HotkeyRegistrationResult result = backend.registerHotkey(spaceMac, commandShift);
        QVERIFY2(result.succeeded(), qPrintable(result.errorText));
        QVERIFY(backend.isRegistered());
        QSignalSpy pressed(&backend, &HotkeyBackend::pressed);

        LockKey lock(lockKey);
        QCOMPARE(lock.isOn(), !lockKey.isEmpty());
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QTRY_COMPARE(pressed.count(), 1);

        // Other modifiers are not this shortcut.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+space"), QStringLiteral("shift+space")}));
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QTRY_COMPARE(pressed.count(), 2);
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());
        QCOMPARE(pressed.count(), 2);

        backend.unregisterHotkey();
        QVERIFY(!backend.isRegistered());
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());
        QCOMPARE(pressed.count(), 2);
    }

    void heldKeyFiresOnce() {
        X11HotkeyBackend backend;
        QVERIFY(backend.registerHotkey(spaceMac, commandShift).succeeded());
        QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
        RawKeyPressCounter raw(*MacKeyCodes::toX11KeyCode(spaceMac));

        QVERIFY(xdotool({QStringLiteral("keydown"), pressShortcut}));
        // Held long enough for the server to repeat it a few times.
        const bool repeated = QTest::qWaitFor([&] { return raw.presses >= 4; }, 5000);
        QVERIFY(xdotool(
            {QStringLiteral("keyup"), QStringLiteral("space"), QStringLiteral("shift"), QStringLiteral("ctrl")}));
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());
        if (!repeated)
            QSKIP("This X server does not repeat held keys");
        QCOMPARE(pressed.count(), 1);

        // A new press after the release counts again.
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QTRY_COMPARE(pressed.count(), 2);
    }

    void shortcutTakenByAnotherProgram() {
        std::optional<OtherClient> other(std::in_place);
        QVERIFY(other->isValid());
        const quint8 space = *MacKeyCodes::toX11KeyCode(spaceMac);
        // The other program holds only the plain combination, so some of our grabs would succeed.
        QVERIFY(other->grab(space, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));

        X11HotkeyBackend backend;
        const HotkeyRegistrationResult result = backend.registerHotkey(spaceMac, commandShift);
        QCOMPARE(result.status, 10);
        QCOMPARE(result.errorText, QStringLiteral("Another program already uses this shortcut"));
        QVERIFY(!backend.isRegistered());

        // The grabs that had succeeded were taken back: once the other program lets go, the key
        // reaches nobody here, Num Lock or not.
        other.reset();
        RawKeyPressCounter raw(space);
        LockKey numLock(QStringLiteral("Num_Lock"));
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());
        QCOMPARE(raw.presses, 0);
    }

    void keyWithoutPositionIsRefused() {
        X11HotkeyBackend backend;
        const HotkeyRegistrationResult result = backend.registerHotkey(0x3B /* left control */, commandShift);
        QCOMPARE(result.status, HotkeyRegistrationResult::keyNotOnKeyboard);
        QVERIFY(!result.errorText.isEmpty());
        QVERIFY(!backend.isRegistered());
    }

    // Num Lock moving to another modifier bit must not turn the shortcut off.
    void followsModifierMapChanges() {
        X11HotkeyBackend backend;
        QVERIFY(backend.registerHotkey(spaceMac, commandShift).succeeded());
        QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
        QSignalSpy lost(&backend, &HotkeyBackend::registrationLost);

        OtherClient other;
        NumLockMovedToMod3 moved(other);
        QVERIFY(moved.isMoved());
        // The server tells every client of the change; once that is read, the grab is renewed.
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());

        LockKey numLock(QStringLiteral("Num_Lock"));
        QVERIFY(xdotool({QStringLiteral("key"), pressShortcut}));
        QTRY_COMPARE(pressed.count(), 1);
        QVERIFY(backend.isRegistered());
        QCOMPARE(lost.count(), 0);
    }

    // When the shortcut cannot be taken again after such a change, the backend says so.
    void refusedRegrabIsReported() {
        X11HotkeyBackend backend;
        QVERIFY(backend.registerHotkey(spaceMac, commandShift).succeeded());
        QSignalSpy lost(&backend, &HotkeyBackend::registrationLost);

        // Another program holds the shortcut with the modifier that Num Lock is about to move to.
        OtherClient other;
        QVERIFY(other.grab(*MacKeyCodes::toX11KeyCode(spaceMac),
                           XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_3));
        QVERIFY(backend.isRegistered());
        NumLockMovedToMod3 moved(other);
        QVERIFY(moved.isMoved());

        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(lost.first().first().value<HotkeyRegistrationResult>().status, 10);
        QVERIFY(!backend.isRegistered());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestX11HotkeyBackend)
#include "test_x11_hotkey_backend.moc"
