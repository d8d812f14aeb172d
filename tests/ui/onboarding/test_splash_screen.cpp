/*
 * Checks the onboarding splash screen at four levels: the pure functions that place its frame, the
 * view with its shortcut recorder, saved note, permission card and finish button, the window as a
 * screen reader sees it, and the manager that shows and dismisses the window. Fixture gathers the
 * fake shortcut services with a splash manager, a dock controller and a main-window focus manager.
 * ViewFixture adds a shown window with a text field above the view, so keys the recorder lets
 * through land in the field and can be read back. It registers the stored hotkey once and clears
 * the fake backend's log, so each test sees only the registrations its own actions cause.
 */
#include "FakeShortcutServices.h"
#include "SpokenNews.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/onboarding/SplashScreenFrame.h"
#include "logic/onboarding/SplashScreenManager.h"
#include "logic/settings/DockVisibilityController.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/shortcut/HotkeyRecorder.h"
#include "platform/ActivationPolicy.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/Card.h"
#include "ui/kit/MainWindowFocusManager.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/onboarding/SplashScreenView.h"
#include "ui/onboarding/SplashScreenWindow.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/HotkeyRecorderView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <functional>

namespace {

using Registrations = QList<QPair<quint32, quint32>>;

} // namespace

class TestSplashScreen : public QObject {
    Q_OBJECT

    struct Fixture : FakeShortcutServices {
        // Built from the inherited settings, so the shown-splash flag it writes is the one the
        // tests read back from defaults.
        SplashScreenManager splash{defaults};
        DesktopActivationPolicy desktop;
        // Works through the desktop policy, which is declared just before it and so is built
        // first.
        DockVisibilityController dock{desktop};
        MainWindowFocusManager focus;
    };

    // The view in a window of its own, with a text field beside it that takes what passes through.
    struct ViewFixture : Fixture {
        QWidget window;
        QLineEdit* field = new QLineEdit(&window);
        SplashScreenView* view = nullptr;

        // The default height of 850 gives the card its full height; a smaller one makes the view
        // scroll.
        explicit ViewFixture(int height = 850) {
            view = new SplashScreenView(defaults, splash, hotkeys, permissions, true, &window);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(field);
            layout->addWidget(view);
            window.resize(600, height);
            window.show();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("the window did not become active");
            // Registers the stored shortcut so it is active, then clears the log so tests count
            // only their own registrations.
            hotkeys.registerHotkey();
            backend.registrations.clear();
        }

        // Clicks Record and then moves focus to the field, so keys sent to the field show whether
        // the recorder takes them or passes them on.
        void startRecording() {
            QTest::mouseClick(view->recorderView()->recordButton(), Qt::LeftButton);
            field->setFocus();
        }
    };

private Q_SLOTS:
    void initTestCase() { KeyboardFocusInSight::install(); }

    void frameFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        // Each frame includes the shadow margin on every side: a 600 x 850 card with margin m
        // needs a (600 + 2m) x (850 + 2m) frame.
        const int margin = SplashScreenWindow::shadowMargin;
        const QSize window(600 + 2 * margin, 850 + 2 * margin);
        // Where the frame fits, it is centred in the available area.
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1040)
                                 << QRect(QPoint((1920 - window.width()) / 2, (1040 - window.height()) / 2), window);
        // A 1366 x 768 screen under a 28 px top panel: the window takes the height there is.
        QTest::newRow("1366 x 768") << QRect(0, 28, 1366, 740)
                                    << QRect((1366 - window.width()) / 2, 28, window.width(), 740);
        // On a second screen the centring is relative to that screen's origin, so x is 1920 +
        // (1280 - width) / 2.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024)
                                       << QRect(1920 + (1280 - window.width()) / 2, (1024 - window.height()) / 2,
                                                window.width(), window.height());
    }

    void frameFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        // Besides matching, every computed frame must lie wholly inside the available area.
        const QRect computed = splashScreenFrame(available, QSize(600, 850), SplashScreenWindow::shadowMargin);
        QCOMPARE(computed, frame);
        QVERIFY(available.contains(computed));
    }

    // Refitted while shown, the window stays where it stands, moved back only as far as the screen needs.
    void refitKeepsTheWindowWhereItStands_data() {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QSize>("card");
        QTest::addColumn<QRect>("frame");
        const QRect available(0, 28, 1920, 1012);
        const int margin = SplashScreenWindow::shadowMargin;
        // Added fourth after the shared rect is made, matching the last value of each row.
        QTest::addColumn<QRect>("available");
        // The card shrinks to 600 x 700; the frame keeps its top-left (100, 60) and only its
        // height changes to 700 + 2m. The widths of 648 and heights of 898 in these rows equal 600
        // + 2m and 850 + 2m only when shadowMargin is 24.
        QTest::newRow("shorter, dragged left")
            << QRect(100, 60, 648, 898) << QSize(600, 700) << QRect(100, 60, 648, 700 + 2 * margin) << available;
        // Grown to 898 tall from a top of 300, the frame would end at 1198, past the area's bottom
        // at 28 + 1012 = 1040, so it moves up to 1040 - 898 = 142 and keeps x 900.
        QTest::newRow("taller near the bottom")
            << QRect(900, 300, 648, 748) << QSize(600, 850) << QRect(900, 1040 - 898, 648, 898) << available;
        // An x of -200 is pulled back to the area's left edge, 0; y stays 100.
        QTest::newRow("partly off the left edge")
            << QRect(-200, 100, 648, 748) << QSize(600, 700) << QRect(0, 100, 648, 748) << available;
        // On an area 700 high, the frame is clamped to 700 and its top to the area's top, 0, while
        // x stays 10.
        QTest::newRow("taller than the screen")
            << QRect(10, 40, 648, 600) << QSize(600, 850) << QRect(10, 0, 648, 700) << QRect(0, 0, 1366, 700);
    }

    void refitKeepsTheWindowWhereItStands() {
        QFETCH(QRect, current);
        QFETCH(QSize, card);
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        const QRect computed = refittedSplashScreenFrame(available, current, card, SplashScreenWindow::shadowMargin);
        QCOMPARE(computed, frame);
        QVERIFY(available.contains(computed));
    }

    void showsTheStoredShortcut_data() {
        QTest::addColumn<QVariant>("modifiers");
        QTest::addColumn<QVariant>("keyCode");
        QTest::addColumn<QString>("text");
        // With no stored shortcut the default text shows; the second row stores values and expects
        // the text they read as.
        QTest::newRow("defaults") << QVariant() << QVariant() << QStringLiteral("Ctrl+Shift+Space");
        QTest::newRow("control option A") << QVariant(0xC0000) << QVariant(0) << QStringLiteral("Alt+Super+A");
    }

    void showsTheStoredShortcut() {
        QFETCH(QVariant, modifiers);
        QFETCH(QVariant, keyCode);
        QFETCH(QString, text);
        Fixture f;
        // An invalid QVariant marks a row that stores nothing, so the default applies.
        if (modifiers.isValid()) {
            f.defaults.setValue(SettingsKeys::globalHotkeyModifiers, modifiers);
            f.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, keyCode);
        }
        SplashScreenView view(f.defaults, f.splash, f.hotkeys, f.permissions, true);
        QCOMPARE(view.recorderView()->shortcutText(), text);
        QCOMPARE(view.recorderView()->recordButton()->text(), QStringLiteral("Change"));
        // Read once: a later change elsewhere does not show here.
        f.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, 40);
        QCOMPARE(view.recorderView()->shortcutText(), text);
    }

    void recordsRegistersAndNotes() {
        ViewFixture f;
        f.startRecording();
        // While recording, the button reads Recording... and the current hotkey is unregistered.
        QCOMPARE(f.view->recorderView()->recordButton()->text(), QStringLiteral("Recording..."));
        QVERIFY(!f.hotkeys.isRegistered());
        // A letter alone, and Ctrl with the A key, go on to the window.
        QTest::keyClick(f.field, Qt::Key_K);
        // Recording goes on after both presses and the field gains only the plain k, so neither
        // counts as a shortcut.
        QTest::keyClick(f.field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.field->text(), QStringLiteral("k"));
        QVERIFY(f.view->recorder().isRecording());

        // Ctrl+Shift+K ends recording without reaching the field; it is stored as key code 40 with
        // modifiers 0x120000 and registered once as the pair {40, 0x300}.
        QTest::keyClick(f.field, Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(!f.view->recorder().isRecording());
        QCOMPARE(f.field->text(), QStringLiteral("k"));
        QCOMPARE(f.view->recorderView()->shortcutText(), QStringLiteral("Ctrl+Shift+K"));
        QCOMPARE(f.defaults.integerValue(SettingsKeys::globalHotkeyKeyCode, 0), 40);
        QCOMPARE(f.defaults.integerValue(SettingsKeys::globalHotkeyModifiers, 0), 0x120000);
        QCOMPARE(f.backend.registrations, (Registrations{{40, 0x300}}));
        QVERIFY(f.view->savedNote()->isVisible());
        // No second registration later, and the note goes after 3 s.
        QTest::qWait(HotkeyRecorder::reregistrationDelayMs + 100);
        QCOMPARE(f.backend.registrations.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!f.view->savedNote()->isVisible(), SplashScreenView::savedNoteMilliseconds + 1000);
    }

    // The recorder is told to a screen reader as the shortcut pane's is, in the onboarding's words, and the
    // note of a saved shortcut after it; Space reaches the button while it records here, and stops it.
    void recordingIsTold() {
        ViewFixture f;
        QPushButton* button = f.view->recorderView()->recordButton();
        // Each SpokenNews records what one source announces, one for the recorder and one for the
        // saved note.
        SpokenNews news(f.view->recorderView()->recordingNews());
        SpokenNews saved(f.view->savedNews());
        button->setFocus();
        // Space on the focused button starts recording, and the next qualifying press becomes the
        // shortcut.
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(f.view->recorderView()->shortcutText(), QStringLiteral("Ctrl+Shift+K"));
        QTRY_COMPARE(saved.told, QStringList{QStringLiteral("Shortcut saved!")});
        // Space starts recording again, and a second Space reaches the button and stops it instead
        // of becoming a shortcut.
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!f.view->recorder().isRecording());
        QCOMPARE(saved.told.size(), 1);
        // The recorder announces each change in order: recording, the new shortcut, recording
        // again, and Change once stopped with nothing new.
        QCOMPARE(news.told, (QStringList{QStringLiteral("Recording..."), QStringLiteral("Ctrl+Shift+K"),
                                         QStringLiteral("Recording..."), QStringLiteral("Change")}));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // Tab lands only on what shows whole, each with a name, also in a window too short for the card, where
    // what is above the button scrolls.
    void everyTabStopShowsAndIsNamed_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("room for everything") << 850;
        // 420 px is too short for the card, so tab stops stay in sight only if the part above the
        // button scrolls.
        QTest::newRow("short window") << 420;
    }

    void everyTabStopShowsAndIsNamed() {
        QFETCH(int, height);
        ViewFixture f(height);
        // The fixture's own field is named so that it does not fail the unnamed check itself.
        f.field->setAccessibleName(QStringLiteral("The fixture's field"));
        // Focus starts on the record button with a tab reason, and the probe walks the tab chain
        // from there.
        f.view->recorderView()->recordButton()->setFocus(Qt::TabFocusReason);
        const QStringList faults = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void theFirstNoteTimerClearsTheNote() {
        ViewFixture f;
        f.startRecording();
        QTest::keyClick(f.field, Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::qWait(1000);
        // A second save follows one second after the first; the note is showing just after it and
        // must be gone within savedNoteMilliseconds of it, a window that takes in the first save's
        // timer.
        f.startRecording();
        QTest::keyClick(f.field, Qt::Key_J, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(f.view->savedNote()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!f.view->savedNote()->isVisible(), SplashScreenView::savedNoteMilliseconds);
    }

    void finishingWhileRecordingGivesTheShortcutBack() {
        ViewFixture f;
        QSignalSpy dismiss(f.view, &SplashScreenView::dismissRequested);
        QSignalSpy flag(&f.splash, &SplashScreenManager::hasShownSplashScreenChanged);
        f.startRecording();
        // Finishing while recording stops the recorder, restores the button text, asks once to be
        // dismissed and sets the shown flag both in the manager and in the settings.
        QTest::mouseClick(f.view->finishButton(), Qt::LeftButton);
        QVERIFY(!f.view->recorder().isRecording());
        QCOMPARE(f.view->recorderView()->recordButton()->text(), QStringLiteral("Change"));
        QCOMPARE(dismiss.size(), 1);
        QCOMPARE(flag.size(), 1);
        QVERIFY(f.splash.hasShownSplashScreen());
        QVERIFY(f.defaults.boolValue(SettingsKeys::hasShownSplashScreen, false));
        // Nothing was stored, so the registration awaited here is the one the defaults give, back
        // after recording.
        QTRY_COMPARE(f.backend.registrations, (Registrations{{49, 0x300}}));
        // The app's keys are its own again: a qualifying press is no new shortcut.
        QTest::keyClick(f.field, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(f.field, Qt::Key_X);
        QCOMPARE(f.field->text(), QStringLiteral("x"));
        // No key code was ever written, so Ctrl+N did not become a new stored shortcut.
        QVERIFY(!f.defaults.contains(SettingsKeys::globalHotkeyKeyCode));
    }

    // The card says what the session lacks, and its button shows the way to one that has it.
    void accessibilityCardFollowsThePermission() {
        ViewFixture f;
        QWidget* card = f.view->accessibilityCard();
        QVERIFY(card->isVisible());
        QStringList texts;
        for (const QLabel* label : card->findChildren<QLabel*>())
            texts.append(label->text());
        // The label texts joined with | serve as the failure message.
        QVERIFY2(texts.contains(QStringLiteral("X11 Session Required")), qPrintable(texts.join(u'|')));
        auto* showHow = card->findChild<QPushButton*>(QStringLiteral("showHowButton"));
        QCOMPARE(showHow->text(), QStringLiteral("Show Me How"));
        // Two clicks still open a single guide, and showing it never prompts for trust.
        QTest::mouseClick(showHow, Qt::LeftButton);
        QTest::mouseClick(showHow, Qt::LeftButton);
        QVERIFY(f.view->permissionGuide());
        QCOMPARE(f.view->findChildren<AccessibilityPermissionView*>().size(), 1);
        QCOMPARE(f.trust.promptCount, 0);
        f.view->permissionGuide()->reject();
        QTRY_VERIFY(!f.view->permissionGuide());

        // Granted while the window is open (a check on becoming active): the card goes.
        f.trust.trusted = true;
        // The permission is checked on demand; once it reports trusted, the card hides.
        f.permissions.checkPermissionStatus();
        QTRY_VERIFY(!card->isVisible());
    }

    // The faint symbols beside "Other Shortcuts" are seen at 3:1 on the card, and the warning of the
    // permission card at 3:1 on its tint, in either appearance.
    void symbolsAreSeen_data() { WidgetProbe::addAppearanceRows(); }

    void symbolsAreSeen() {
        QFETCH(AppearanceMode, mode);
        Fixture f;
        SplashScreenView view(f.defaults, f.splash, f.hotkeys, f.permissions, true);
        applyAppearance(&view, mode);
        // Symbols off the warning card are judged against the window colour, and those on it
        // against the card's fill composited over that colour.
        const QColor window = view.palette().color(QPalette::Window);
        auto* warningCard = static_cast<Card*>(view.accessibilityCard());
        const QColor tint = composited(warningCard->look().fill(warningCard->palette()), window);
        QStringList seen;
        for (QWidget* widget : view.findChildren<QWidget*>()) {
            // Symbols have no meta-object of their own to find them by.
            auto* symbol = dynamic_cast<SymbolIcon*>(widget);
            const bool onCard = symbol && symbol->parentWidget() == warningCard;
            // Only symbols on the warning card, or whose grandparent is named commandRow, are
            // checked; all others are skipped.
            if (!symbol ||
                (!onCard && symbol->parentWidget()->parentWidget()->objectName() != QLatin1String("commandRow")))
                continue;
            seen.append(symbol->symbol());
            // Returns a colour of the symbol and its contrast ratio against the given background;
            // 3 is the lowest accepted.
            const auto [colour, ratio] = WidgetProbe::strongestColour(symbol, onCard ? tint : window);
            QVERIFY2(ratio >= 3, qPrintable(symbol->symbol() + QLatin1Char(' ') + colour.name()));
        }
        seen.sort();
        // Exactly these three symbols must be checked, so a renamed row or a moved symbol fails
        // here instead of being skipped silently.
        QCOMPARE(seen, (QStringList{"exclamationmark.triangle.fill", "gearshape", "plus.circle"}));
    }

    // The window is read as the dialog it is, so that a screen reader reads its texts as it appears, the
    // welcome and each other shortcut among them, in the order shown, a shortcut's row as one text.
    void theWindowIsReadAsADialog() {
        Fixture f;
        SplashScreenWindow window(new SplashScreenView(f.defaults, f.splash, f.hotkeys, f.permissions, true));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(reader->role(), QAccessible::Dialog);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Corvanthine"));
        QStringList texts;
        // A std::function lets the lambda call itself, walking the accessible tree depth first and
        // collecting visible static texts in tree order.
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* at) {
            for (int i = 0; i < at->childCount(); ++i) {
                QAccessibleInterface* child = at->child(i);
                if (child->role() == QAccessible::StaticText && !child->state().invisible)
                    texts.append(child->text(QAccessible::Name));
                collect(child);
            }
        };
        collect(reader);
        const QStringList expected{QStringLiteral("Welcome to Corvanthine"),
                                   QStringLiteral("Access your prompts from the system tray"),
                                   QStringLiteral("Set Your Quick Access Shortcut"),
                                   QStringLiteral("New Prompt, Create a new prompt, press Ctrl+N"),
                                   QStringLiteral("Settings, Configure preferences, press Ctrl+,")};
        // Each search starts at the previous match, so the expected texts must appear in this
        // order, though other texts may sit between them.
        qsizetype at = 0;
        for (const QString& text : expected) {
            at = texts.indexOf(text, at);
            QVERIFY2(at >= 0, qPrintable(text + QStringLiteral(" in ") + texts.join(QStringLiteral(" | "))));
        }
    }

    void welcomeSaysWhereTheApplicationStays_data() {
        QTest::addColumn<bool>("hasSystemTray");
        QTest::addColumn<QString>("text");
        QTest::newRow("tray") << true << QStringLiteral("Access your prompts from the system tray");
        QTest::newRow("no tray") << false
                                 << QStringLiteral("Start Corvanthine again to bring its window back; Ctrl+Q quits");
    }

    void welcomeSaysWhereTheApplicationStays() {
        QFETCH(bool, hasSystemTray);
        QFETCH(QString, text);
        Fixture f;
        SplashScreenView view(f.defaults, f.splash, f.hotkeys, f.permissions, hasSystemTray);
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("welcomeSubtitle"))->text(), text);
    }

    void windowShowsAndDismisses_data() {
        QTest::addColumn<bool>("mainWindowOpen");
        QTest::newRow("main window closed") << false;
        QTest::newRow("main window open") << true;
    }

    void windowShowsAndDismisses() {
        QFETCH(bool, mainWindowOpen);
        Fixture f;
        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("main"));
        // Counts how often the main window is brought forward, which happens only when one is
        // attached.
        QSignalSpy mainFocused(&f.focus, &MainWindowFocusManager::windowFocused);
        if (mainWindowOpen) {
            mainWindow.show();
            f.focus.attach(&mainWindow);
        }
        // Starting as Accessory makes the switch to Regular on show visible; after dismissal the
        // policy returns to Accessory only if no main window stays open.
        f.dock.setActivationPolicy(ActivationPolicy::Accessory);
        SplashScreenWindowManager manager(f.defaults, f.splash, f.hotkeys, f.permissions, f.dock, f.focus,
                                          [] { return false; });
        // No window exists before show().
        QVERIFY(!manager.window());

        manager.show();
        SplashScreenWindow* window = manager.window();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("splash-screen"));
        // Asked when the window was made: no tray here.
        QCOMPARE(window->view()->findChild<QLabel*>(QStringLiteral("welcomeSubtitle"))->text(),
                 QStringLiteral("Start Corvanthine again to bring its window back; Ctrl+Q quits"));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->isVisible());
        QCOMPARE(f.dock.currentPolicy(), ActivationPolicy::Regular);
        // The window lies inside the primary screen's available area and is centred on it.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->geometry()));
        QCOMPARE(window->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        // Opacity rises to 1 over time, so it is polled.
        QTRY_COMPARE(window->windowOpacity(), 1.0);
        if (mainWindowOpen) {
            // The main window came forward, and the onboarding went back in front of it.
            QTRY_COMPARE(mainFocused.size(), 1);
            QTRY_VERIFY(window->isActiveWindow());
        }
        // The whole card fits: its bottom button is on the screen.
        QPushButton* finish = window->view()->finishButton();
        const QRect button(finish->mapToGlobal(QPoint(0, 0)), finish->size());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(button));
        // The card is as tall as what it holds: no room is left over above the button, and once the
        // permission card goes (the permission granted), the window takes its height away and nothing scrolls.
        QScrollArea* area = window->view()->scrollArea();
        // The left-over height is the viewport's height minus what the content needs at that
        // width; 1 px is allowed for rounding.
        const auto leftOver = [area] {
            return area->viewport()->height() - area->widget()->heightForWidth(area->viewport()->width());
        };
        QVERIFY2(leftOver() <= 1, qPrintable(QString::number(leftOver())));
        // Dragged aside by the user, the window keeps its place as it refits.
        const QPoint dragged = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(7, 5);
        // Guards that the drag below is a real move.
        QVERIFY(window->pos() != dragged);
        window->move(dragged);
        QTRY_COMPARE(window->pos(), dragged);
        // Once the permission is granted the card hides; the window then gets shorter, nothing
        // scrolls, and it stays where it was dragged.
        const int tallerHeight = window->height();
        f.trust.trusted = true;
        f.permissions.checkPermissionStatus();
        QTRY_VERIFY(!window->view()->accessibilityCard()->isVisible());
        QTRY_VERIFY2(leftOver() >= 0 && leftOver() <= 1, qPrintable(QString::number(leftOver())));
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(window->height() < tallerHeight);
        QCOMPARE(window->pos(), dragged);

        // Finish hides the window, and the dock policy then follows whether a main window is open.
        QTest::mouseClick(finish, Qt::LeftButton);
        QTRY_VERIFY(!window->isVisible());
        QTRY_COMPARE(f.dock.currentPolicy(), mainWindowOpen ? ActivationPolicy::Regular : ActivationPolicy::Accessory);
        QVERIFY(f.splash.hasShownSplashScreen());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestSplashScreen)
#include "test_splash_screen.moc"
