#include "TestEnvironment.h"
#include "platform/AccessibilityTrust.h"
#include "platform/HotkeyBackend.h"
#include "platform/x11/X11HotkeyBackend.h"

#include <QGuiApplication>

// Away from X11 (here the minimal platform) the shortcut honestly cannot work.
class TestHotkeySession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notTrustedWithoutX11() {
        SessionAccessibilityTrust trust;
        QVERIFY(!trust.isTrusted(false));
        QVERIFY(!trust.isTrusted(true));
    }

    void registrationFailsWithReason() {
        const std::unique_ptr<HotkeyBackend> backend = createSystemHotkeyBackend();
        const HotkeyRegistrationResult result = backend->registerHotkey(49, 0x300);
        QCOMPARE(result.status, HotkeyRegistrationResult::unsupportedSession);
        QVERIFY2(result.errorText.contains(QLatin1String("\"minimal\"")), qPrintable(result.errorText));
        QVERIFY(!backend->isRegistered());
        backend->unregisterHotkey();

        // The X11 backend built by hand in such a session says the same rather than crashing.
        X11HotkeyBackend x11;
        const HotkeyRegistrationResult x11Result = x11.registerHotkey(49, 0x300);
        QCOMPARE(x11Result.status, HotkeyRegistrationResult::unsupportedSession);
        QVERIFY(!x11Result.errorText.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestHotkeySession)
#include "test_hotkey_session.moc"
