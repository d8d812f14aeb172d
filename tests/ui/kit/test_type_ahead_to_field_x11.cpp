#include "TestEnvironment.h"
#include "X11TestDisplay.h"
#include "ui/kit/TypeAheadToField.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <cstdlib>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

// Letters only (a Latin letter's keysym is its own code); "p" twice, so keys out of order would show.
const QString word = QStringLiteral("prompt");

// A keyboard on the X server: what it types goes to whichever window has the keyboard focus when the
// server takes each key, as a person's typing would.
class TestKeyboard {
public:
    TestKeyboard()
        : m_symbols(xcb_key_symbols_alloc(m_display.connection())) {}
    ~TestKeyboard() { xcb_key_symbols_free(m_symbols); }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    bool type(const QString& text) {
        xcb_connection_t* connection = m_display.connection();
        for (const QChar character : text) {
            xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, xcb_keysym_t(character.unicode()));
            const xcb_keycode_t code = codes ? codes[0] : xcb_keycode_t(0);
            std::free(codes);
            if (code == 0)
                return false;
            for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)})
                xcb_test_fake_input(connection, type, code, XCB_CURRENT_TIME, m_display.root(), 0, 0, 0);
        }
        xcb_flush(connection);
        return true;
    }

private:
    X11TestDisplay m_display;
    xcb_key_symbols_t* m_symbols;
};

} // namespace

// On a real X server, bare or under a window manager: the keys typed straight after a sheet meant for
// typing opens, which the server still sends to the window beneath until the sheet has the keyboard, all
// land in the sheet's first field, in order.
class TestTypeAheadToFieldX11 : public QObject {
    Q_OBJECT

    X11TestDisplay m_display;

    // Waits without letting the application read a single event, so whatever the server sends meanwhile
    // is still unread when the test goes on.
    template <typename Condition> static bool waitWithoutReading(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 10000)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    // The server gives `sheet` the keyboard before the application reads anything: a window manager does
    // it by itself; on a bare server the application would, once it reads that the sheet is mapped, and
    // the test does it in its place.
    bool sheetGetsKeyboardUnread(xcb_window_t sheet) {
        if (!m_display.hasWindowManager()) {
            if (!waitWithoutReading([&] { return m_display.isViewable(sheet); }))
                return false;
            xcb_set_input_focus(m_display.connection(), XCB_INPUT_FOCUS_PARENT, sheet, XCB_CURRENT_TIME);
            xcb_flush(m_display.connection());
        }
        return waitWithoutReading([&] { return m_display.focusWindow() == sheet; });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_display.isValid()); }

    void keysTypedAsTheSheetOpensLandInItsField_data() {
        QTest::addColumn<int>("typedBeforeKeyboard");
        QTest::newRow("all before the sheet has the keyboard") << int(word.size());
        // Those typed after queue behind the ones the server sent to the window beneath.
        QTest::newRow("half before, half once the server gave the sheet the keyboard") << int(word.size()) / 2;
    }

    void keysTypedAsTheSheetOpensLandInItsField() {
        QFETCH(int, typedBeforeKeyboard);
        TestKeyboard keyboard;

        QWidget mainWindow;
        mainWindow.setGeometry(100, 100, 600, 400);
        auto* beneath = new QLineEdit(&mainWindow);
        (new QVBoxLayout(&mainWindow))->addWidget(beneath);
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QTRY_COMPARE(m_display.focusWindow(), xcb_window_t(mainWindow.internalWinId()));
        QTRY_VERIFY(beneath->hasFocus());

        QDialog sheet(&mainWindow);
        auto* field = new QLineEdit(&sheet);
        (new QVBoxLayout(&sheet))->addWidget(field);
        new TypeAheadToField(&sheet, field);

        // Typed as the sheet opens, with no event read in between, as a fast typist's next keys.
        sheet.open();
        QVERIFY(keyboard.type(word.left(typedBeforeKeyboard)));
        if (typedBeforeKeyboard < word.size()) {
            QVERIFY(sheetGetsKeyboardUnread(xcb_window_t(sheet.internalWinId())));
            QVERIFY(keyboard.type(word.mid(typedBeforeKeyboard)));
        }

        QTRY_COMPARE_WITH_TIMEOUT(field->text(), word, 10000);
        QVERIFY(field->hasFocus());
        QCOMPARE(beneath->text(), QString());
        QCOMPARE(m_display.focusWindow(), xcb_window_t(sheet.internalWinId()));
    }
};

CORVANTHINE_X11_TEST_MAIN(QApplication, TestTypeAheadToFieldX11)
#include "test_type_ahead_to_field_x11.moc"
