/*
 * Tests the mapping between macOS virtual key codes and X11 and evdev key codes, and the turning
 * of a Qt key event into a MacKeyPress. Named rows check known keys in both directions;
 * tableIsOneToOne scans the whole 16-bit range of both code spaces to check that the two evdev
 * lookups invert each other; codesWithoutKey checks inputs that must map to nothing, values past
 * 16 bits among them; keyEvents builds QKeyEvents with or without a scan code and checks the code
 * and modifier flags that come out.
 */
#include "TestEnvironment.h"
#include "platform/MacKeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Key codes are translated by physical position, so these rows name the key on the keyboard.
class TestMacKeyCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positions_data() {
        QTest::addColumn<int>("macKeyCode");
        QTest::addColumn<int>("x11KeyCode");

        // Every row is checked both ways, so each pair must be one key; the macOS codes do not
        // follow the alphabet, as A 0x00, S 0x01 and Z 0x06 show.
        QTest::newRow("A") << 0x00 << 38;
        QTest::newRow("S") << 0x01 << 39;
        QTest::newRow("Z") << 0x06 << 52;
        QTest::newRow("K") << 0x28 << 45;
        QTest::newRow("1") << 0x12 << 10;
        QTest::newRow("0") << 0x1D << 19;
        QTest::newRow("Return") << 0x24 << 36;
        QTest::newRow("Tab") << 0x30 << 23;
        QTest::newRow("Space") << 0x31 << 65;
        QTest::newRow("Backspace") << 0x33 << 22;
        QTest::newRow("Escape") << 0x35 << 9;
        QTest::newRow("grave") << 0x32 << 49;
        QTest::newRow("ISO key beside left Shift") << 0x0A << 94;
        QTest::newRow("F1") << 0x7A << 67;
        QTest::newRow("F12") << 0x6F << 96;
        QTest::newRow("Left") << 0x7B << 113;
        QTest::newRow("Up") << 0x7E << 111;
        QTest::newRow("forward Delete") << 0x75 << 119;
        QTest::newRow("keypad 5") << 0x57 << 84;
        QTest::newRow("keypad Enter") << 0x4C << 104;
    }

    void positions() {
        QFETCH(int, macKeyCode);
        QFETCH(int, x11KeyCode);
        // toX11KeyCode yields an 8-bit code and fromX11KeyCode a 16-bit one, so the int columns
        // are wrapped in optionals of those types for the comparison.
        QCOMPARE(MacKeyCodes::toX11KeyCode(static_cast<quint32>(macKeyCode)), std::optional<quint8>(x11KeyCode));
        QCOMPARE(MacKeyCodes::fromX11KeyCode(static_cast<quint32>(x11KeyCode)), std::optional<quint16>(macKeyCode));
    }

    // Each key appears once: every code maps back to itself, in both directions.
    void tableIsOneToOne() {
        int mapped = 0;
        // The counters are quint32 so that the bound 0xFFFF can be passed; a 16-bit counter would
        // wrap to 0 and never end the loop.
        for (quint32 mac = 0; mac <= 0xFFFF; ++mac) {
            if (const std::optional<quint16> evdev = MacKeyCodes::toEvdev(mac)) {
                ++mapped;
                QCOMPARE(MacKeyCodes::fromEvdev(*evdev), std::optional<quint16>(mac));
            }
        }
        // The reverse scan catches an evdev code whose macOS code leads back to a different evdev
        // code, which the forward scan alone would miss.
        for (quint32 evdev = 0; evdev <= 0xFFFF; ++evdev)
            if (const std::optional<quint16> mac = MacKeyCodes::fromEvdev(evdev))
                QCOMPARE(MacKeyCodes::toEvdev(*mac), std::optional<quint16>(evdev));
        // Every key the label table names can be grabbed.
        for (quint32 mac :
             {0,  1,  2,  3,  4,  5,  6,  7,   8,   9,  11,  12, 13, 14, 15,  16,  17,  31,  32,  34,  35,  37,  38, 40,
              45, 46, 36, 48, 49, 51, 53, 122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 123, 124, 125, 126})
            QVERIFY2(MacKeyCodes::toX11KeyCode(mac).has_value(), qPrintable(QString::number(mac)));
        // More than 100 mapped codes keeps a nearly empty table from passing the inverse checks
        // trivially.
        QVERIFY(mapped > 100);
    }

    void codesWithoutKey() {
        // 0x10000 narrowed to 16 bits would become 0x00, the A key, so these inputs check that the
        // range is tested before any narrowing; 0xFFFFFFFF works the same way.
        for (quint32 mac : {0x3Bu, 0x37u, 0x7Fu, 0xFFFFu, 0x10000u, 0xFFFFFFFFu})
            QVERIFY2(!MacKeyCodes::toX11KeyCode(mac), qPrintable(QString::number(mac)));
        // Likewise 0x10000 narrowed to 8 bits would become 0; 37 is left Ctrl, which has no macOS
        // key code here.
        for (quint32 x11 : {0u, 7u, 8u, 37u /* left Ctrl */, 255u, 0x10000u})
            QVERIFY2(!MacKeyCodes::fromX11KeyCode(x11), qPrintable(QString::number(x11)));
    }

    void keyEvents_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<bool>("recordable");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("flags");

        // One flag bit per modifier, as the rows show: Ctrl gives 0x100000, Shift 0x20000, Alt
        // 0x80000 and Super (Qt's Meta) 0x40000, so Ctrl+Shift is 0x120000; the keypad modifier
        // adds no bit.
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier, meta = Qt::MetaModifier,
                  keypad = Qt::KeypadModifier;
        QTest::newRow("Ctrl+Shift+Space is the default")
            << int(Qt::Key_Space) << (ctrl | shift) << 65u << true << 49 << quint64(0x120000);
        QTest::newRow("Super is control, Alt is option")
            << int(Qt::Key_K) << (meta | alt) << 45u << true << 40 << quint64(0xC0000);
        // Scan code 24 is the Q key position; it maps to macOS 12 (0x0C), and the Qt key A is
        // ignored whenever a scan code is present.
        QTest::newRow("position wins over the layout (AZERTY A on the Q key)")
            << int(Qt::Key_A) << ctrl << 24u << true << 12 << quint64(0x100000);
        // With no scan code the Qt key decides: K gives 40 (0x28), the same code as the K position
        // row.
        QTest::newRow("no scan code: by Qt key")
            << int(Qt::Key_K) << (ctrl | alt) << 0u << true << 40 << quint64(0x180000);
        // The shifted symbol is traced back to the key that carries it, the digit 1 at 0x12.
        QTest::newRow("no scan code: shifted digit")
            << int(Qt::Key_Exclam) << (ctrl | shift) << 0u << true << 0x12 << quint64(0x120000);
        // The keypad modifier selects keypad 5 (0x57) rather than the main-row 5 (0x17) of the
        // next row.
        QTest::newRow("no scan code: keypad digit")
            << int(Qt::Key_5) << (ctrl | keypad) << 0u << true << 0x57 << quint64(0x100000);
        QTest::newRow("no scan code: main digit") << int(Qt::Key_5) << ctrl << 0u << true << 0x17 << quint64(0x100000);
        QTest::newRow("no scan code: Escape") << int(Qt::Key_Escape) << 0 << 0u << true << 0x35 << quint64(0);
        // A modifier key pressed alone is not recordable, even when its scan code is known.
        QTest::newRow("modifier key alone") << int(Qt::Key_Control) << ctrl << 37u << false << 0 << quint64(0);
        QTest::newRow("Super alone") << int(Qt::Key_Meta) << meta << 133u << false << 0 << quint64(0);
        QTest::newRow("key without a macOS code") << int(Qt::Key_Print) << ctrl << 107u << false << 0 << quint64(0);
        QTest::newRow("unknown Qt key without scan code")
            << int(Qt::Key_Launch0) << ctrl << 0u << false << 0 << quint64(0);
    }

    void keyEvents() {
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(bool, recordable);
        QFETCH(int, keyCode);
        QFETCH(quint64, flags);

        // Only the scan code is passed as native data; the native virtual key and native modifiers
        // are 0, so the conversion cannot rely on them.
        const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0);
        const std::optional<MacKeyPress> press = MacKeyCodes::fromKeyEvent(event);
        QCOMPARE(press.has_value(), recordable);
        if (recordable)
            QCOMPARE(*press, (MacKeyPress{static_cast<quint16>(keyCode), flags}));
    }
};

CORVANTHINE_TEST_MAIN(TestMacKeyCodes)
#include "test_mac_key_codes.moc"
