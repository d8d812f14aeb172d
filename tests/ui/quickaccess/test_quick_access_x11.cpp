#include "TestEnvironment.h"
#include "X11TestDisplay.h"
#include "logic/onboarding/SplashScreenManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/DockVisibilityController.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/HotkeyRecorder.h"
#include "logic/shortcut/PermissionManager.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "platform/AccessibilityTrust.h"
#include "platform/ActivationPolicy.h"
#include "platform/x11/X11HotkeyBackend.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/kit/MainWindowFocusManager.h"
#include "ui/onboarding/SplashScreenView.h"
#include "ui/onboarding/SplashScreenWindow.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessView.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"
#include "ui/shortcut/HotkeyRecorderView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Runs a tool to its end while this process keeps serving its event loop, as a running
// application would (it owns the clipboard and answers for it, for one).
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

// The clipboard read by another program, as a paste elsewhere would read it.
QString clipboardSeenByAnotherProgram() {
    QByteArray text;
    if (!run(QStringLiteral(CLIPBOARD_READER), {}, &text))
        return QStringLiteral("<no answer>");
    return QString::fromUtf8(text);
}

const QString shortcut = QStringLiteral("ctrl+shift+space");
// How long the server and a window manager may take to answer on a busy machine; the waits end as
// soon as the answer is there.
constexpr int answerTimeoutMs = 15000;

} // namespace

// The shortcut, the panel and the clipboard on a real X server, bare or under a window manager,
// driven by the keys and clicks a user gives.
class TestQuickAccessX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<LivePromptIndex> m_library;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ToastManager> m_toasts;
    std::unique_ptr<QuickAccessWindowManager> m_manager;
    std::unique_ptr<X11HotkeyBackend> m_backend;
    std::unique_ptr<SessionAccessibilityTrust> m_trust;
    std::unique_ptr<HotkeyManager> m_hotkey;
    X11TestDisplay m_display;
    FocusInLog m_focusIns;
    // The application's main window stays open behind the panel, as after a start.
    QWidget m_mainWindow;
    QElapsedTimer m_sincePress;

    quintptr panelWindow() const { return m_manager->panel() ? m_manager->panel()->internalWinId() : 0; }

    bool searchFieldHasTheKeyboard() const {
        QuickAccessView* view = m_manager->view();
        return m_manager->isVisible() && view && view->searchField()->hasFocus() &&
               m_display.focusWindow() == panelWindow();
    }

    // Waits until the X server has given `window` the keyboard focus and the application has read
    // that report (a later one than the `reportsBefore` first), then lets the event loop turn once
    // more, so every notice the application had queued before it has been acted on.
    bool waitForFocusReport(const std::function<quintptr()>& window, int reportsBefore) {
        const bool reported = QTest::qWaitFor(
            [&] {
                return window() && m_display.focusWindow() == window() && m_focusIns.count() > reportsBefore &&
                       m_focusIns.lastWindow() == window();
            },
            answerTimeoutMs);
        QCoreApplication::processEvents();
        return reported;
    }

    // Presses the shortcut and waits until the panel is up with the keyboard in its search field,
    // and stays so once the application has heard everything the X server said until then.
    bool openWithShortcut(const QString& keys = shortcut) {
        const int reportsBefore = m_focusIns.count();
        QElapsedTimer timer;
        timer.start();
        if (!xdotool({QStringLiteral("key"), keys}))
            return false;
        if (!waitForFocusReport([this] { return panelWindow(); }, reportsBefore) ||
            !QTest::qWaitFor([&] { return searchFieldHasTheKeyboard(); }, answerTimeoutMs))
            return false;
        qInfo("shortcut press to panel shown and focused: %.1f ms after the key event arrived "
              "(%.1f ms after starting xdotool)",
              double(m_sincePress.nsecsElapsed()) / 1e6, double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        return searchFieldHasTheKeyboard();
    }

    bool panelIsGone() const { return !m_manager->isVisible() && !m_display.isViewable(panelWindow()); }

    // The fill-in sheet of the prompt "Greeting", with the keyboard in it.
    VariableSubstitutionView* openFillInSheet() {
        if (!openWithShortcut() || !xdotool({QStringLiteral("type"), QStringLiteral("greet")}) ||
            !QTest::qWaitFor([&] { return m_manager->view()->searchField()->text() == QLatin1String("greet"); }))
            return nullptr;
        const auto sheetWindow = [this] {
            VariableSubstitutionView* sheet = m_manager->view() ? m_manager->view()->variableSheet() : nullptr;
            return sheet ? sheet->internalWinId() : quintptr(0);
        };
        const int reportsBefore = m_focusIns.count();
        if (!xdotool({QStringLiteral("key"), QStringLiteral("Return")}) ||
            !waitForFocusReport(sheetWindow, reportsBefore))
            return nullptr;
        VariableSubstitutionView* sheet = m_manager->view()->variableSheet();
        return QTest::qWaitFor([&] { return sheet->isActiveWindow(); }) ? sheet : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_display.isValid());
        m_mainWindow.setObjectName(QStringLiteral("main"));
        m_mainWindow.setGeometry(100, 100, 900, 700);
        m_mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_mainWindow));
        auto opened = ModelContainer::open(m_folder.filePath(QStringLiteral("Corvanthine.store")));
        QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
        m_container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
        ModelContext& context = m_container->mainContext();
        // Each a second older than the one before, so that the order never hangs on how fast they were
        // made: "Code review" comes first, and Return on it copies at once (it has no placeholder).
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<std::pair<QString, QString>> prompts{
            {QStringLiteral("Code review"), QStringLiteral("Review this code.")},
            {QStringLiteral("Summary"), QStringLiteral("Summarise the notes.")},
            {QStringLiteral("Reply"), QStringLiteral("Thank you for writing.")},
            {QStringLiteral("Greeting"), QStringLiteral("Hello {name}")}};
        for (qsizetype age = 0; age < prompts.size(); ++age) {
            auto prompt = std::make_shared<Prompt>(prompts.at(age).first, prompts.at(age).second);
            prompt->setUpdatedAt(now.addSecs(-age));
            context.insert(prompt);
        }
        QVERIFY(!context.save());

        m_defaults = std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("settings.ini")));
        m_toasts = std::make_unique<ToastManager>();
        m_manager = std::make_unique<QuickAccessWindowManager>(*m_defaults, *m_toasts);
        m_library = std::make_unique<LivePromptIndex>(m_container->mainContext());
        m_manager->setLibrary(m_library.get());
        m_backend = std::make_unique<X11HotkeyBackend>();
        m_trust = std::make_unique<SessionAccessibilityTrust>();
        m_hotkey = std::make_unique<HotkeyManager>(*m_defaults, *m_backend, *m_trust);
        // As the start-up wires it: the press reaches the toggle at once.
        connect(m_hotkey.get(), &HotkeyManager::pressed, m_manager.get(), &QuickAccessWindowManager::toggle);
        m_hotkey->registerHotkey();
        connect(m_backend.get(), &HotkeyBackend::pressed, this, [this] { m_sincePress.start(); });
        QVERIFY(m_hotkey->isRegistered());
    }

    void cleanup() {
        m_manager->close();
        QTRY_VERIFY(panelIsGone());
    }

    void shortcutTogglesThePanel() {
        QVERIFY(openWithShortcut());
        QVERIFY(m_manager->panel()->isActiveWindow());
        QVERIFY(xdotool({QStringLiteral("key"), shortcut}));
        QTRY_VERIFY(panelIsGone());
        QVERIFY(openWithShortcut());
        QCOMPARE(m_manager->view()->searchField()->text(), QString());
    }

    // However soon the next press follows a copy or an Escape, it opens the panel, and the news
    // of the focus that the previous closing lost does not close it again.
    void reopensAtOnceAfterEveryClosing() {
        QVERIFY(openWithShortcut());
        for (int round = 0; round < 12; ++round) {
            const QString key = round % 2 == 0 ? QStringLiteral("Return") : QStringLiteral("Escape");
            QVERIFY(xdotool({QStringLiteral("key"), key}));
            QTRY_VERIFY(!m_manager->isVisible());
            QVERIFY2(openWithShortcut(), qPrintable(QStringLiteral("round %1, after %2").arg(round).arg(key)));
        }
    }

    void typeReturnAndPasteElsewhere() {
        QVERIFY(openWithShortcut());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("summ")}));
        QTRY_COMPARE(m_manager->view()->searchField()->text(), QStringLiteral("summ"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(panelIsGone());
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QCOMPARE(clipboardSeenByAnotherProgram(), QStringLiteral("Summarise the notes."));
    }

    void fillInSheetKeepsThePanel() {
        VariableSubstitutionView* sheet = openFillInSheet();
        QVERIFY(sheet);
        // The focus moving to the sheet is no reason to hide the panel.
        QVERIFY(m_manager->isVisible());

        // Typed into the sheet's field, once it has the keyboard, and copied with Return.
        QTRY_VERIFY(sheet->findChild<VariableInputField*>(QStringLiteral("field_name"))->textBox()->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("Ada")}));
        QTRY_COMPARE(sheet->filledText(), QStringLiteral("Hello Ada"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(panelIsGone());
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QCOMPARE(clipboardSeenByAnotherProgram(), QStringLiteral("Hello Ada"));
    }

    // Cancelling the sheet gives the keyboard back to the search field: what the user types next
    // goes there, and Escape closes the panel.
    void cancellingTheSheetGivesTheSearchFieldTheKeyboard() {
        QVERIFY(openFillInSheet());
        const int reportsBefore = m_focusIns.count();
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!m_manager->view()->variableSheet());
        QVERIFY(waitForFocusReport([this] { return panelWindow(); }, reportsBefore));
        QTRY_VERIFY(searchFieldHasTheKeyboard());
        QVERIFY(m_manager->panel()->isActiveWindow());
        QCOMPARE(m_manager->view()->searchField()->text(), QStringLiteral("greet"));

        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("ing")}));
        QTRY_COMPARE(m_manager->view()->searchField()->text(), QStringLiteral("greeting"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(panelIsGone());
    }

    void hidesWhenAnotherProgramTakesTheFocus() {
        OtherProgramWindow other;
        QVERIFY(openWithShortcut());
        other.activate();
        QTRY_VERIFY(panelIsGone());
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
        SplashScreenWindowManager onboarding(*m_defaults, splash, *m_hotkey, permissions, dock, focus,
                                             [] { return false; });
        connect(&splash, &SplashScreenManager::showRequested, &onboarding, &SplashScreenWindowManager::show);
        splash.showSplashIfNeeded();
        QTRY_VERIFY(onboarding.window() && onboarding.window()->isActiveWindow());
        SplashScreenView* view = onboarding.window()->view();
        QCOMPARE(view->recorderView()->shortcutText(), QStringLiteral("Ctrl+Shift+Space"));

        QTest::mouseClick(view->recorderView()->recordButton(), Qt::LeftButton);
        QVERIFY(view->recorder().isRecording());
        QVERIFY(!m_hotkey->isRegistered());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QTRY_VERIFY(!view->recorder().isRecording());
        QCOMPARE(view->recorderView()->shortcutText(), QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(m_hotkey->isRegistered());
        QTest::mouseClick(view->finishButton(), Qt::LeftButton);
        QTRY_VERIFY(!onboarding.window()->isVisible());

        OtherProgramWindow other;
        other.activate();
        QTRY_COMPARE(m_display.focusWindow(), other.id());
        QVERIFY(openWithShortcut(QStringLiteral("ctrl+alt+k")));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(panelIsGone());
        other.activate();
        QTRY_COMPARE(m_display.focusWindow(), other.id());
        QSignalSpy pressed(m_backend.get(), &HotkeyBackend::pressed);
        QVERIFY(xdotool({QStringLiteral("key"), shortcut}));
        QVERIFY(m_display.waitUntilApplicationHasReadAllEvents());
        QCOMPARE(pressed.count(), 0);
        QVERIFY(!m_manager->isVisible());

        // The default shortcut again, for whatever runs next.
        m_defaults->remove(QStringLiteral("globalHotkeyKeyCode"));
        m_defaults->remove(QStringLiteral("globalHotkeyModifiers"));
        m_hotkey->registerHotkey();
        QVERIFY(m_hotkey->isRegistered());
    }
};

CORVANTHINE_X11_TEST_MAIN(QApplication, TestQuickAccessX11)
#include "test_quick_access_x11.moc"
