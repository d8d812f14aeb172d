#include "FakeShortcutServices.h"
#include "MemoryLogSink.h"
#include "SpokenNews.h"
#include "TestEnvironment.h"
#include "logic/backup/BackupTasks.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/shortcut/HotkeyRecorder.h"
#include "logic/store/ModelContext.h"
#include "logic/updates/UpdateManager.h"
#include "platform/XdgAutostartLoginItem.h"
#include "ui/settings/SettingsView.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/HotkeyRecorderView.h"
#include "ui/shortcut/HotkeySettingsView.h"
#include "ui/shortcut/PermissionTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Registrations = QList<QPair<quint32, quint32>>;

} // namespace

class TestHotkeySettingsView : public QObject {
    Q_OBJECT

    // The pane in the settings sheet over a window, as the library shows it.
    struct Fixture : FakeShortcutServices {
        std::unique_ptr<UpdateManager> updater;
        ModelContext context;
        XdgAutostartLoginItem loginItem{QStringLiteral("/opt/Corvanthine/corvanthine")};
        BackupTasks backupTasks;
        QWidget window;
        QLineEdit* windowField = new QLineEdit(&window);
        QPointer<SettingsView> sheet;
        HotkeySettingsView* pane = nullptr;

        explicit Fixture(bool trusted) {
            trust.trusted = trusted;
            defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
            updater = std::make_unique<UpdateManager>(defaults);
            window.resize(1000, 700);
            window.show();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("the window did not become active");
            hotkeys.registerHotkey();
            backend.registrations.clear();
            sheet = new SettingsView(
                SettingsServices{defaults, *updater, context, hotkeys, permissions, loginItem, backupTasks}, &window);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            // The General tab, where the sheet opens, shows the pane.
            pane = sheet->findChild<HotkeySettingsView*>();
            sheet->open();
            if (!QTest::qWaitForWindowActive(sheet))
                qWarning("the settings sheet did not become active");
        }
        ~Fixture() { delete sheet; }

        QPushButton* recordButton() const { return pane->recorderView()->recordButton(); }
        QWidget* keyTarget() const { return QApplication::focusWidget() ? QApplication::focusWidget() : sheet.data(); }
    };

private Q_SLOTS:
    void showsTheStoredShortcut_data() {
        QTest::addColumn<QVariant>("modifiers");
        QTest::addColumn<QVariant>("keyCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << QVariant() << QVariant() << QStringLiteral("Ctrl+Shift+Space");
        QTest::newRow("option command K") << QVariant(1572864) << QVariant(40) << QStringLiteral("Ctrl+Alt+K");
        QTest::newRow("hand-edited values out of range")
            << QVariant(-4) << QVariant(70000) << QStringLiteral("Ctrl+Shift+Space");
    }

    void showsTheStoredShortcut() {
        QFETCH(QVariant, modifiers);
        QFETCH(QVariant, keyCode);
        QFETCH(QString, text);
        FakeShortcutServices services;
        if (modifiers.isValid()) {
            services.defaults.setValue(SettingsKeys::globalHotkeyModifiers, modifiers);
            services.defaults.setValue(SettingsKeys::globalHotkeyKeyCode, keyCode);
        }
        HotkeySettingsView pane(services.defaults, services.hotkeys, services.permissions);
        QCOMPARE(pane.recorderView()->shortcutText(), text);
        QCOMPARE(pane.recorderView()->recordButton()->text(), QStringLiteral("Record"));
        // The keyboard reaches the button, not the field: a screen reader says the shortcut with it.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(pane.recorderView()->recordButton())->text(QAccessible::Description),
            text);
    }

    void recordingStoresAndRegisters_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("permission granted") << true;
        QTest::newRow("permission missing") << false;
    }

    void recordingStoresAndRegisters() {
        QFETCH(bool, trusted);
        Fixture f(trusted);
        QCOMPARE(f.pane->permissionNotice()->isVisible(), !trusted);
        QTest::mouseClick(f.recordButton(), Qt::LeftButton);
        QVERIFY(f.pane->recorder().isRecording());
        QCOMPARE(f.recordButton()->text(), QStringLiteral("Stop"));
        QVERIFY(!f.hotkeys.isRegistered());

        CapturedLog log;
        QTest::keyClick(f.keyTarget(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!f.pane->recorder().isRecording());
        QCOMPARE(f.recordButton()->text(), QStringLiteral("Record"));
        QCOMPARE(f.pane->recorderView()->shortcutText(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(f.recordButton()->accessibleDescription(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(f.defaults.integerValue(SettingsKeys::globalHotkeyModifiers, 0), 1572864);
        QCOMPARE(f.defaults.integerValue(SettingsKeys::globalHotkeyKeyCode, 0), 40);
        // Registered at once only where the pane found the permission; in both cases again 0.1 s later.
        QCOMPARE(f.backend.registrations, (trusted ? Registrations{{40, 0x900}} : Registrations{}));
        QTRY_COMPARE(f.backend.registrations.size(), trusted ? 2 : 1);
        QCOMPARE(f.backend.registrations.last(), (QPair<quint32, quint32>(40, 0x900)));
        if (!trusted) {
            QCOMPARE(log.messages().first(),
                     QStringLiteral("Accessibility permissions not granted. Hotkey registration may fail."));
        }
    }

    // A screen reader does not speak a new text of the button it is on, so each step of a recording is told
    // as a status message while the keyboard stays there: the recording (the button's new text), then the
    // shortcut recorded, or the button's own text again when it stops without one.
    void recordingIsTold_data() {
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a shortcut recorded") << true << QStringLiteral("Ctrl+Alt+K");
        QTest::newRow("stopped without one") << false << QStringLiteral("Ctrl+Shift+Space");
    }

    void recordingIsTold() {
        QFETCH(bool, records);
        QFETCH(QString, shown);
        Fixture f(true);
        QTRY_VERIFY(f.sheet->isActiveWindow());
        QPushButton* button = f.recordButton();
        SpokenNews news(f.pane->recorderView()->recordingNews());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(f.pane->recorder().isRecording());
        QCOMPARE(news.told, QStringList{QStringLiteral("Stop")});

        // The pane swallows Space while it records, so the button stops it by a click.
        if (records)
            QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!f.pane->recorder().isRecording());
        QCOMPARE(f.pane->recorderView()->shortcutText(), shown);
        QCOMPARE(news.told, (QStringList{QStringLiteral("Stop"), records ? shown : QStringLiteral("Record")}));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // A recording that ends as the pane hides is nobody's news, and the pane shown again says nothing old.
    void aHiddenRecorderTellsNothing() {
        Fixture f(true);
        SpokenNews news(f.pane->recorderView()->recordingNews());
        QTest::mouseClick(f.recordButton(), Qt::LeftButton);
        f.sheet->hide();
        QVERIFY(!f.pane->recorder().isRecording());
        f.sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.sheet));
        QCOMPARE(news.told, QStringList{QStringLiteral("Stop")});
        QVERIFY(f.pane->recorderView()->recordingNews()->isHidden());
    }

    void stopRegistersAgainLater() {
        Fixture f(true);
        QTest::mouseClick(f.recordButton(), Qt::LeftButton);
        QTest::keyClick(f.keyTarget(), Qt::Key_K);
        QTest::keyClick(f.keyTarget(), Qt::Key_Escape);
        QTest::keyClick(f.keyTarget(), Qt::Key_Return);
        // Swallowed: the sheet is still open and still recording.
        QVERIFY(f.sheet && f.sheet->isVisible());
        QVERIFY(f.pane->recorder().isRecording());
        QTest::mouseClick(f.recordButton(), Qt::LeftButton);
        QVERIFY(!f.pane->recorder().isRecording());
        QCOMPARE(f.pane->recorderView()->shortcutText(), QStringLiteral("Ctrl+Shift+Space"));
        QVERIFY(f.backend.registrations.isEmpty());
        QTRY_COMPARE(f.backend.registrations, (Registrations{{49, 0x300}}));
    }

    void closingTheSheetWhileRecordingGivesTheShortcutBack() {
        Fixture f(true);
        QTest::mouseClick(f.recordButton(), Qt::LeftButton);
        QVERIFY(f.pane->recorder().isRecording());
        QTest::mouseClick(f.sheet->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
        QTRY_VERIFY(!f.sheet || !f.sheet->isVisible());
        QTRY_VERIFY(f.hotkeys.isRegistered());
        QCOMPARE(f.backend.registrations, (Registrations{{49, 0x300}}));
        // No recorder is listening any more: keys reach the window.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.windowField->setFocus();
        QTest::keyClick(f.windowField, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(f.windowField, Qt::Key_X);
        QCOMPARE(f.windowField->text(), QStringLiteral("x"));
        QCOMPARE(f.defaults.contains(SettingsKeys::globalHotkeyKeyCode), false);
    }

    void guideWhenGranted() {
        Fixture f(true);
        // The notice is off while the permission is there; the guide is reached through it otherwise,
        // so open it as the notice's button would.
        QVERIFY(!f.pane->permissionNotice()->isVisible());
        AccessibilityPermissionView guide(f.permissions, f.sheet);
        guide.open();
        QVERIFY(QTest::qWaitForWindowActive(&guide));
        QVERIFY(guide.hasPermission());
        QVERIFY(f.permissions.hasAccessibilityPermission());
        QCOMPARE(guide.findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("Global Shortcuts Enabled"));
        QVERIFY(!guide.findChild<QWidget*>(QStringLiteral("stepsBox"))->isVisible());
        QTest::keyClick(&guide, Qt::Key_Return);
        QTRY_VERIFY(!guide.isVisible());
        QCOMPARE(guide.result(), int(QDialog::Accepted));
    }

    // Where the session gives no global shortcut, what the pane and the guide say is what helps:
    // another session. No button there pretends to change this one.
    void guideWhileMissing() {
        Fixture f(false);
        QCOMPARE(f.pane->permissionNotice()->findChild<QLabel*>(QStringLiteral("permissionNoticeText"))->text(),
                 QStringLiteral("Global shortcuts need an X11 session"));
        QTest::mouseClick(f.pane->findChild<QAbstractButton*>(QStringLiteral("showHowButton")), Qt::LeftButton);
        AccessibilityPermissionView* guide = f.pane->permissionGuide();
        QVERIFY(guide);
        QVERIFY(QTest::qWaitForWindowActive(guide));
        QCOMPARE(guide->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("X11 Session Required"));
        QVERIFY(guide->findChild<QWidget*>(QStringLiteral("stepsBox"))->isVisible());
        QStringList steps;
        for (const QLabel* step : guide->findChildren<QLabel*>(QStringLiteral("stepText")))
            steps.append(step->text());
        QCOMPARE(steps, PermissionTexts::steps());
        QCOMPARE(steps.size(), 4);
        QVERIFY(steps.at(0).contains(QLatin1String("Log out")));
        QVERIFY(steps.at(1).contains(QLatin1String("login screen")) && steps.at(1).contains(QLatin1String("X11")));
        QCOMPARE(steps.at(3), QStringLiteral("Start Corvanthine"));
        QStringList buttons;
        for (const QPushButton* button : guide->findChildren<QPushButton*>())
            buttons.append(button->text());
        QCOMPARE(buttons, QStringList{QStringLiteral("Done")});
        QCOMPARE(f.trust.promptCount, 0);

        // Return closes it; the pane's notice stays as the check made when it was shown found it.
        QTest::keyClick(guide, Qt::Key_Return);
        QTRY_VERIFY(!f.pane->permissionGuide());
        QVERIFY(f.pane->permissionNotice()->isVisible());
        QVERIFY(f.sheet->isVisible());
        QVERIFY(f.backend.registrations.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestHotkeySettingsView)
#include "test_hotkey_settings_view.moc"
