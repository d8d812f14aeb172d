/*
 * Runs the quick-access panel end to end on a live X11 session, pressing keys with xdotool.
 * initTestCase builds a store with four prompts, user defaults, the window manager and a real X11
 * hotkey whose presses toggle the panel. The tests cover toggling by shortcut and Escape, copying
 * a prompt with Return so another process reads it from the clipboard, the fill-in sheet for a
 * prompt with a variable, hiding when another X client takes the focus, and recording a new
 * shortcut during onboarding. All fixtures are shared across tests, so cleanup closes the panel
 * after each test and the onboarding test restores the default shortcut.
 */
#include "TestEnvironment.h"
#include "core/DockVisibilityController.h"
#include "core/MainWindowFocusManager.h"
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/Prompt.h"
#include "core/ToastManager.h"
#include "core/UserDefaults.h"
#include "library/LivePromptIndex.h"
#include "library/VariableInputField.h"
#include "library/VariableSubstitutionView.h"
#include "platform/AccessibilityTrust.h"
#include "platform/ActivationPolicy.h"
#include "platform/X11HotkeyBackend.h"
#include "quickaccess/HotkeyManager.h"
#include "quickaccess/HotkeyRecorder.h"
#include "quickaccess/HotkeyRecorderView.h"
#include "quickaccess/PermissionManager.h"
#include "quickaccess/QuickAccessPanel.h"
#include "quickaccess/QuickAccessView.h"
#include "quickaccess/QuickAccessWindowManager.h"
#include "settings/SplashScreenManager.h"
#include "settings/SplashScreenView.h"
#include "settings/SplashScreenWindow.h"
#include "settings/SplashScreenWindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Succeeds only if xdotool exits normally with code 0 within 10 s; a timeout or a missing program
// gives false.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Reads the clipboard in another process. This process keeps serving its event loop meanwhile,
// as it owns the clipboard and has to answer the request.
QString clipboardSeenByAnotherProgram() {
    QProcess reader;
    reader.start(QStringLiteral(CLIPBOARD_READER), {});
    // A reader still running after 10 s yields "<no answer>", which no expected clipboard text
    // matches.
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 10000))
        return QStringLiteral("<no answer>");
    // The reader's whole standard output is taken as the clipboard text, decoded as UTF-8.
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// Another program's window, which takes the keyboard focus when asked.
class OtherWindow {
public:
    // A separate connection makes the window belong to another X client; it is 200×200 at the
    // root's origin, mapped and flushed at once so it exists before takeFocus.
    OtherWindow()
        : m_connection(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    // Closing the connection ends that client, and the X server destroys its window with it.
    ~OtherWindow() { xcb_disconnect(m_connection); }

    void takeFocus() {
        // POINTER_ROOT is where the focus reverts if the window goes away; the flush sends the
        // request now, since no reply is awaited.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
};

// This is the default shortcut in xdotool form; onboarding shows it as ⇧⌘Space.
const QString shortcut = QStringLiteral("ctrl+shift+space");

} // namespace

class TestQuickAccessX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<LivePromptIndex> m_library;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ToastManager> m_toasts;
    // Takes the defaults and toasts by reference, so it is declared after them and destroyed
    // before them.
    std::unique_ptr<QuickAccessWindowManager> m_manager;
    std::unique_ptr<X11HotkeyBackend> m_backend;
    std::unique_ptr<SessionAccessibilityTrust> m_trust;
    // Declared after the defaults, backend and trust it holds references to, so reverse-order
    // destruction removes it first.
    std::unique_ptr<HotkeyManager> m_hotkey;
    // Restarted on every pressed signal from the backend, so openWithShortcut can time from the
    // key event's arrival.
    QElapsedTimer m_sincePress;

    // The view may not exist before the first opening, hence the null check; showing alone does
    // not count without focus in the search field.
    bool panelFocused() const {
        QuickAccessView* view = m_manager->view();
        return m_manager->isVisible() && view && view->searchField()->hasFocus();
    }

    // Presses the shortcut and waits until the panel is up with the keyboard in its search field.
    bool openWithShortcut(const QString& keys = shortcut) {
        // Timed from before xdotool starts, so the gap to m_sincePress shows how long xdotool
        // itself took.
        QElapsedTimer timer;
        timer.start();
        if (!xdotool({QStringLiteral("key"), keys}))
            return false;
        if (!QTest::qWaitFor([&] { return panelFocused(); }, 5000))
            return false;
        qInfo("shortcut press to panel shown and focused: %.1f ms after the key event arrived "
              "(%.1f ms after starting xdotool)",
              double(m_sincePress.nsecsElapsed()) / 1e6, double(timer.nsecsElapsed()) / 1e6);
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        // open returns a variant, and the container alternative marks success.
        auto opened = ModelContainer::open(m_folder.filePath(QStringLiteral("Corvanthine.store")));
        QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
        m_container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
        ModelContext& context = m_container->mainContext();
        context.insert(std::make_shared<Prompt>(QStringLiteral("Code review"), QStringLiteral("Review this code.")));
        context.insert(std::make_shared<Prompt>(QStringLiteral("Summary"), QStringLiteral("Summarise the notes.")));
        context.insert(std::make_shared<Prompt>(QStringLiteral("Reply"), QStringLiteral("Thank you for writing.")));
        context.insert(std::make_shared<Prompt>(QStringLiteral("Greeting"), QStringLiteral("Hello {name}")));
        // The check expects a false result from save, taken here as "no error".
        QVERIFY(!context.save());

        m_defaults = std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("settings.ini")));
        m_toasts = std::make_unique<ToastManager>();
        m_manager = std::make_unique<QuickAccessWindowManager>(*m_defaults, *m_toasts);
        m_library = std::make_unique<LivePromptIndex>(m_container->mainContext());
        m_manager->setLibrary(m_library.get());
        m_backend = std::make_unique<X11HotkeyBackend>();
        m_trust = std::make_unique<SessionAccessibilityTrust>();
        m_hotkey = std::make_unique<HotkeyManager>(*m_defaults, *m_backend, *m_trust);
        // As the start-up wires it: the press reaches the toggle on a later turn of the event loop.
        m_hotkey->setOnHotkeyPressed(
            [this] { QTimer::singleShot(0, m_manager.get(), [this] { m_manager->toggle(); }); });
        // The callback is set before registering, so no press can arrive without it.
        m_hotkey->registerHotkey();
        // Connected to the backend's signal rather than the callback, so timing starts as soon as
        // the press is reported.
        connect(m_backend.get(), &HotkeyBackend::pressed, this, [this] { m_sincePress.start(); });
        QVERIFY(m_hotkey->isRegistered());
    }

    // Every test expects the panel hidden at its start, and the window manager lives across all
    // tests.
    void cleanup() { m_manager->close(); }

    void shortcutTogglesThePanel() {
        QVERIFY(openWithShortcut());
        // Requires window activation, not only Qt focus inside the panel.
        QVERIFY(m_manager->panel()->isActiveWindow());
        QVERIFY(xdotool({QStringLiteral("key"), shortcut}));
        QTRY_VERIFY(!m_manager->isVisible());
        QVERIFY(openWithShortcut());
        // A second opening starts with an empty search field.
        QCOMPARE(m_manager->view()->searchField()->text(), QString());
    }

    void reopensFocusedRightAfterClosing() {
        QVERIFY(openWithShortcut());
        // Escape must close the panel, and an immediate reopening must still get the focus.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!m_manager->isVisible());
        QVERIFY(openWithShortcut());
    }

    void typeReturnAndPasteElsewhere() {
        QVERIFY(openWithShortcut());
        // "summ" narrows the list to the Summary prompt; Return copies its text and hides the
        // panel.
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("summ")}));
        QTRY_COMPARE(m_manager->view()->searchField()->text(), QStringLiteral("summ"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(!m_manager->isVisible());
        // Reading from another process checks that the clipboard is served to other X clients, not
        // only set inside this one.
        QCOMPARE(clipboardSeenByAnotherProgram(), QStringLiteral("Summarise the notes."));
    }

    void fillInSheetKeepsThePanel() {
        QVERIFY(openWithShortcut());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("greet")}));
        QTRY_COMPARE(m_manager->view()->searchField()->text(), QStringLiteral("greet"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        // "greet" picks Greeting, whose text has a {name} variable, so Return opens a sheet
        // instead of copying.
        QTRY_VERIFY(m_manager->view()->variableSheet() && m_manager->view()->variableSheet()->isActiveWindow());
        // The focus moving to the sheet is no reason to hide the panel.
        QTest::qWait(500);
        QVERIFY(m_manager->isVisible());
        QPointer<VariableSubstitutionView> sheet = m_manager->view()->variableSheet();
        QVERIFY(sheet && sheet->isVisible());
        // Typed into the sheet's field and copied with Return, as a person does.
        QTRY_VERIFY(sheet->findChild<VariableInputField*>(QStringLiteral("field_name"))->textBox()->hasFocus());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("Ada")}));
        // The typed "Ada" replaces {name} in the prompt text.
        QTRY_COMPARE(sheet->filledText(), QStringLiteral("Hello Ada"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(!m_manager->isVisible());
        QCOMPARE(clipboardSeenByAnotherProgram(), QStringLiteral("Hello Ada"));
    }

    void hidesWhenAnotherProgramTakesTheFocus() {
        // Created before the panel opens, so its window is already mapped when it takes the focus.
        OtherWindow other;
        QVERIFY(openWithShortcut());
        other.takeFocus();
        QTRY_VERIFY(!m_manager->isVisible());
        // And the next press shows it again.
        QVERIFY(openWithShortcut());
    }

    // On first launch the onboarding window shows the shortcut; a new one recorded there opens the
    // panel from another program, and the old one no longer does.
    void onboardingRecordsAShortcutThatOpensThePanel() {
        PermissionManager permissions(*m_trust, *m_hotkey);
        SplashScreenManager splash(*m_defaults);
        DesktopActivationPolicy desktop;
        DockVisibilityController dock(desktop);
        MainWindowFocusManager focus;
        // Built on the shared defaults and hotkey manager, so a shortcut recorded here changes the
        // real global grab.
        SplashScreenWindowManager onboarding(*m_defaults, splash, *m_hotkey, permissions, dock, focus);
        // Connected before showSplashIfNeeded so the showRequested it emits reaches the window
        // manager.
        connect(&splash, &SplashScreenManager::showRequested, &onboarding, &SplashScreenWindowManager::show);
        splash.showSplashIfNeeded();
        QTRY_VERIFY(onboarding.window() && onboarding.window()->isActiveWindow());
        SplashScreenView* view = onboarding.window()->view();
        QCOMPARE(view->recorderView()->shortcutText(), QStringLiteral("⇧⌘Space"));

        QTest::mouseClick(view->recorderView()->recordButton(), Qt::LeftButton);
        QVERIFY(view->recorder().isRecording());
        // Recording releases the global grab so the keys pressed reach the recorder.
        QVERIFY(!m_hotkey->isRegistered());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QTRY_VERIFY(!view->recorder().isRecording());
        // ctrl+alt+k is shown as ⌥⌘K, and the new shortcut is registered once recording ends.
        QCOMPARE(view->recorderView()->shortcutText(), QStringLiteral("⌥⌘K"));
        QVERIFY(m_hotkey->isRegistered());
        QTest::mouseClick(view->finishButton(), Qt::LeftButton);
        QTRY_VERIFY(!onboarding.window()->isVisible());

        OtherWindow other;
        other.takeFocus();
        // The new shortcut must open the panel while another program holds the focus.
        QVERIFY(openWithShortcut(QStringLiteral("ctrl+alt+k")));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!m_manager->isVisible());
        other.takeFocus();
        QVERIFY(xdotool({QStringLiteral("key"), shortcut}));
        // The old shortcut must now do nothing; a fixed 300 ms wait serves since nothing is
        // expected to appear.
        QTest::qWait(300);
        QVERIFY(!m_manager->isVisible());

        // The default shortcut again, for whatever runs next.
        m_defaults->remove(QStringLiteral("globalHotkeyKeyCode"));
        // With both stored values removed, registerHotkey grabs the default shortcut again.
        m_defaults->remove(QStringLiteral("globalHotkeyModifiers"));
        m_hotkey->registerHotkey();
        QVERIFY(m_hotkey->isRegistered());
    }
};

// QApplication is needed because the panel, sheet and onboarding are widgets.
CORVANTHINE_TEST_MAIN_WITH(QApplication, TestQuickAccessX11)
#include "test_quick_access_x11.moc"
