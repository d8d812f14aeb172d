/*
 * Qt Test cases that drive the settings sheet with real mouse and key events and check its tabs,
 * layout, keyboard order, defaults, stored choices and each section's behaviour. Each test builds
 * a Fixture, which opens a settings file, runs an optional prepare callback, then builds the
 * services and the sheet and shows it, so whatever the callback writes is what the sheet reads
 * when it starts. Tests switch tabs by clicking the tab bar and reach widgets through
 * Fixture::find. Only the shown tab's page exists and it is rebuilt on each switch, so widgets are
 * found again after switching. initTestCase installs the style, the screen reader interfaces and
 * focus-in-sight once, before any test runs.
 */
#include "LoopbackHttpServer.h"
#include "SpokenNews.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "TestSettingsServices.h"
#include "WidgetProbe.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/updates/UpdateManager.h"
#include "platform/XdgAutostartLoginItem.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/accessibility/ScreenReaderInterfaces.h"
#include "ui/analysis/ModelProviderSettingsView.h"
#include "ui/analysis/VodezoZaruzoSettingsView.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/settings/AdvancedSettingsTab.h"
#include "ui/settings/AppearanceSettingsView.h"
#include "ui/settings/DebugLogsSettingsView.h"
#include "ui/settings/GeneralSettingsTab.h"
#include "ui/settings/LaunchAtLoginSettingsView.h"
#include "ui/settings/LogExportHelpView.h"
#include "ui/settings/RestoreCorvanthineView.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/StatusMessageRow.h"
#include "ui/settings/UpdateSettingsView.h"
#include "ui/settings/VersionHistorySettingsView.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>

namespace {

// The path on the loopback server where checkNowRunsACheck serves its feed; the same path is
// stored as the feed address, so the check asks for exactly this resource.
const QString feedPath = QStringLiteral("/appcast.xml");
// The exact command the log help must show, expose to a screen reader and copy; all three are
// compared against this one string, so a change to the command shows up in each of them.
const QString logCommand = QStringLiteral("journalctl -t corvanthine --since \"1 hour ago\" > ~/Corvanthine_logs.txt");

// An update feed whose next automatic check is a day away, so nothing is fetched meanwhile.
void nameAnUpdateFeed(UserDefaults& defaults) {
    // A host under the reserved .invalid top-level domain, which never resolves, so even an
    // unplanned fetch cannot reach a real server.
    defaults.setValue(SettingsKeys::updateFeedURL, QStringLiteral("https://updates.invalid/appcast.xml"));
    // Now, in UTC, as the time of the last check. It is written from prepare callbacks, before the
    // services exist, so the updater finds it when it starts.
    defaults.setValue(SettingsKeys::lastUpdateCheckTime, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

// The sheet over temporary settings, a temporary store and the real autostart adapter, whose
// folder lies in the test's own config folder.
struct Fixture {
    // Declared before defaults because members are built in declaration order and the defaults
    // initializer takes its settings path from this folder. The folder and its files are removed
    // when the fixture goes away.
    QTemporaryDir folder;
    // The settings file the sheet reads. Tests also write to it directly and read it back to see
    // what the sheet stored.
    UserDefaults defaults;
    // Supplies the model context given to the services; the restore test fills it with a prompt
    // and a tag through this member.
    TemporaryStore store;
    // Held by pointer so it can be built in the constructor body, after prepare has written the
    // settings it reads.
    std::unique_ptr<TestSettingsServices> services;
    // Points into services and does not own the updater; it is valid only while services lives.
    UpdateManager* updater = nullptr;
    // The autostart adapter held inside services; it is not owned here either.
    XdgAutostartLoginItem* loginItem = nullptr;
    // Declared last so that, with members destroyed in reverse order, the sheet never outlives the
    // services it was built over.
    std::unique_ptr<SettingsView> sheet;

    // Over the given settings file, or a fresh one.
    explicit Fixture(const std::function<void(UserDefaults&)>& prepare = {}, const QString& settingsFile = {})
        : defaults(settingsFile.isEmpty() ? folder.filePath(QStringLiteral("settings.ini")) : settingsFile) {
        // An empty std::function tests false, so a fixture built without a callback skips this
        // step.
        if (prepare)
            prepare(defaults);
        services = std::make_unique<TestSettingsServices>(defaults, store.context());
        updater = services->updater.get();
        loginItem = &services->loginItem;
        // The sheet is built only after the services, so every section sees the prepared values on
        // its first paint.
        sheet = std::make_unique<SettingsView>(services->services());
        sheet->show();
        // If the window is not exposed in time this only warns, and the test carries on.
        if (!QTest::qWaitForWindowExposed(sheet.get()))
            qWarning("the settings sheet was not shown");
    }

    // The sheet goes first, then the autostart entry. That entry lies outside this fixture's
    // temporary folder, so without the removal a test that turned launch-at-login on would leave
    // it for the next one. Removing a missing file simply fails and is harmless.
    ~Fixture() {
        sheet.reset();
        QFile::remove(XdgAutostartLoginItem::entryFilePath());
    }

    // With a name, returns the first descendant of type T with that object name; without one, the
    // first descendant of type T. Either way it returns nullptr if there is none.
    template <typename T> T* find(const char* name = nullptr) const {
        return name ? sheet->findChild<T*>(QString::fromLatin1(name)) : sheet->findChild<T*>();
    }

    // Clicks the middle of the tab's rectangle rather than setting the index, so the switch goes
    // through the tab bar's own mouse handling, as a user's click would.
    void selectTab(int index) const {
        QTabBar* tabs = sheet->tabPicker();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
};

} // namespace

// Qt Test runs each private slot as a test case. A slot ending in _data supplies named rows to the
// slot of the same name, which reads them with QFETCH.
class TestSettingsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test, so these installs hold for every case.
    void initTestCase() {
        installFusionStyle();
        installScreenReaderInterfaces();
        KeyboardFocusInSight::install();
    }

    void tabsHoldTheirSectionsInOrder() {
        Fixture f;
        QCOMPARE(f.sheet->size(), QSize(SettingsView::sheetWidth, SettingsView::sheetHeight));
        // Exactly two tabs, named in order.
        QCOMPARE(f.sheet->tabPicker()->count(), 2);
        QCOMPARE(f.sheet->tabPicker()->tabText(0), QStringLiteral("General"));
        QCOMPARE(f.sheet->tabPicker()->tabText(1), QStringLiteral("Advanced"));

        // Collects the names of the tab's sections. A section is any widget whose name ends in
        // "Settings", plus two views named otherwise.
        auto sectionsOf = [](QWidget* tab) {
            QStringList names;
            for (QWidget* widget : tab->findChildren<QWidget*>()) {
                const QString name = widget->objectName();
                const bool section = name.endsWith(QLatin1String("Settings")) ||
                                     name == QLatin1String("hotkeySettingsView") ||
                                     name == QLatin1String("dataExportImportView");
                // Only sections that would show within the tab count, so one that is built but
                // hidden cannot make the list match.
                if (section && widget->isVisibleTo(tab))
                    names.append(widget->objectName());
            }
            // In reading order: top to bottom, then left to right.
            std::sort(names.begin(), names.end(), [tab](const QString& a, const QString& b) {
                // Each name is looked up again inside the comparator, and its top-left corner is
                // mapped into the tab's coordinates so that nested sections compare on one scale.
                const QPoint first = tab->findChild<QWidget*>(a)->mapTo(tab, QPoint());
                const QPoint second = tab->findChild<QWidget*>(b)->mapTo(tab, QPoint());
                return std::pair(first.y(), first.x()) < std::pair(second.y(), second.x());
            });
            return names;
        };
        // General is the page shown when the sheet opens.
        QVERIFY(qobject_cast<GeneralSettingsTab*>(f.sheet->tabPage()));
        QCOMPARE(sectionsOf(f.sheet->tabPage()),
                 (QStringList{"hotkeySettingsView", "appearanceSettings", "analysisSettings", "updateSettings",
                              "launchAtLoginSettings"}));
        // After the click the page is replaced, so tabPage now returns the Advanced page.
        f.selectTab(1);
        QCOMPARE(f.sheet->selectedTab(), SettingsTab::Advanced);
        QVERIFY(qobject_cast<AdvancedSettingsTab*>(f.sheet->tabPage()));
        QCOMPARE(sectionsOf(f.sheet->tabPage()),
                 (QStringList{"modelProviderSettings", "versionHistorySettings", "dataExportImportView",
                              "restoreSettings", "debugLogsSettings"}));
        // Only the shown tab exists.
        QCOMPARE(f.sheet->findChildren<SettingsTabPage*>().size(), 1);
    }

    // Cards side by side are as tall as their row, and every push button of the sheet, whatever its
    // symbol or words, is as tall as the others.
    void cardsOfARowAndPushButtonsShareAHeight() {
        // Runs on both tabs. The button check takes every visible push button of the sheet,
        // including ones outside the page.
        Fixture f;
        for (int tab : {0, 1}) {
            f.selectTab(tab);
            QWidget* page = f.sheet->tabPage();
            // Cards are grouped by the y of their top edge in page coordinates, so cards that
            // start on the same line form one row.
            QMap<int, QList<int>> cardHeightsByTop;
            for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("settingsCard")))
                cardHeightsByTop[card->mapTo(page, QPoint()).y()].append(card->height());
            // Every height in a row must equal the first. For example, {80, 80} passes and {80,
            // 96} fails.
            for (const QList<int>& row : std::as_const(cardHeightsByTop))
                QCOMPARE(row, QList<int>(row.size(), row.first()));
            // On General at least one row must hold two cards side by side, so the equal-height
            // check has a real pair to test.
            if (tab == 0)
                QVERIFY(std::any_of(cardHeightsByTop.begin(), cardHeightsByTop.end(),
                                    [](const QList<int>& row) { return row.size() == 2; }));

            // A set keeps one entry per distinct height, so a size of 1 means every visible push
            // button matches.
            QSet<int> buttonHeights;
            for (QPushButton* button : f.sheet->findChildren<QPushButton*>()) {
                if (button->isVisibleTo(f.sheet.get()))
                    buttonHeights.insert(button->height());
            }
            QCOMPARE(buttonHeights.size(), 1);
        }
    }

    // Tab goes where the eye goes on every tab (the page's controls above "Done", Ollama's fields below the
    // provider), and Shift+Tab back.
    void tabFollowsTheScreen_data() {
        // Each row names the tab to open and whether the second provider is chosen first, which
        // reveals its extra fields.
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("ollama");
        QTest::newRow("General") << 0 << false;
        QTest::newRow("Advanced") << 1 << false;
        QTest::newRow("Advanced, Ollama chosen") << 1 << true;
    }

    void tabFollowsTheScreen() {
        QFETCH(int, tab);
        QFETCH(bool, ollama);
        // With an update feed, so that the update section's controls take the keyboard too.
        Fixture f([](UserDefaults& defaults) { nameAnUpdateFeed(defaults); });
        // Keyboard focus only moves within the active window, so the test waits until the sheet is
        // active.
        f.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.sheet.get()));
        f.selectTab(tab);
        // A page comes into sight on the next turn of the event loop.
        QTRY_VERIFY(f.sheet->tabPage()->isVisible());
        // Clicking segment 1 of the provider picker reveals the server fields. The wait lets them
        // show before the tab order is walked.
        if (ollama) {
            auto* providers = f.find<ModelProviderSettingsView>();
            QTest::mouseClick(providers->providerPicker()->segment(1), Qt::LeftButton);
            QTRY_VERIFY(providers->serverURLField()->isVisible());
        }
        // The walk starts from the tab bar, with the reason set to Tab as though the user had
        // tabbed there.
        f.sheet->tabPicker()->setFocus(Qt::TabFocusReason);
        // The probe reports each problem as a string. An empty list passes, and the joined list
        // becomes the failure message.
        const QStringList slips = WidgetProbe::tabStepsAgainstReading();
        QVERIFY2(slips.isEmpty(), qPrintable(slips.join(QStringLiteral("; "))));
        // A second pass over the same tab stops; it also passes only when it reports nothing.
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    void emptySettingsShowTheDefaults() {
        Fixture f;
        auto* appearance = f.find<AppearanceSettingsView>();
        // On an empty settings file the appearance picker sits on its third segment, which must
        // read "Dark".
        QCOMPARE(appearance->picker()->currentIndex(), 2);
        QCOMPARE(appearance->picker()->segment(2)->text(), QStringLiteral("Dark"));
        auto* updates = f.find<UpdateSettingsView>();
        QVERIFY(updates->automaticChecksToggle()->isChecked());
        QVERIFY(updates->automaticDownloadsToggle()->isVisible());
        // With no stored choice, automatic downloads are shown but off.
        QVERIFY(!updates->automaticDownloadsToggle()->isChecked());
        // Without an update feed (how builds come unless one is named) the section says so, and
        // nothing in it can act.
        if (UpdateManager::builtInFeedAddress().isEmpty()) {
            QVERIFY(updates->noFeedNote()->isVisible());
            QVERIFY(!updates->automaticChecksToggle()->isEnabled());
            QVERIFY(!updates->automaticDownloadsToggle()->isEnabled());
            QVERIFY(!updates->checkNowButton()->isEnabled());
        }
        QVERIFY(!f.find<LaunchAtLoginSettingsView>()->toggle()->isChecked());
        // This switch starts on when nothing is stored.
        QVERIFY(f.find<VodezoZaruzoSettingsView>()->enableSwitch()->isChecked());

        f.selectTab(1);
        // 50 is what the stepper shows when no limit is stored.
        QCOMPARE(f.find<VersionHistorySettingsView>()->valueLabel()->text(), QStringLiteral("Keep last 50 versions"));
        // The on-device provider, the first of the picker.
        SegmentedPicker* provider = f.find<ModelProviderSettingsView>()->providerPicker();
        // Index 0 of the provider picker is the default provider, and the second provider's fields
        // stay hidden.
        QCOMPARE(provider->currentIndex(), 0);
        QVERIFY(!f.find<ModelProviderSettingsView>()->ollamaSection()->isVisible());
    }

    void returnClosesTheSheet() {
        Fixture f;
        f.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.sheet.get()));
        // The key goes to the sheet itself, with no field focused to take it, so it reaches Done.
        QTest::keyClick(f.sheet.get(), Qt::Key_Return);
        QTRY_VERIFY(!f.sheet->isVisible());
        // QDialog::result returns an int, hence the cast on the expected value.
        QCOMPARE(f.sheet->result(), int(QDialog::Accepted));
    }

    // A clicked button keeps the keyboard, but Return is still Done's, not the button's again.
    void returnAfterASectionButtonClosesTheSheet() {
        Fixture f;
        f.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.sheet.get()));
        f.selectTab(1);
        QAbstractButton* helpButton = f.find<DebugLogsSettingsView>()->helpButton();
        QTest::mouseClick(helpButton, Qt::LeftButton);
        // The help opens after the click has been handled, so the test waits until the pointer is
        // set and the window shows.
        QTRY_VERIFY(f.sheet->logExportHelp() && f.sheet->logExportHelp()->isVisible());
        f.sheet->logExportHelp()->accept();
        // The sheet drops its pointer to the help only after the help has closed, hence the wait.
        QTRY_VERIFY(!f.sheet->logExportHelp());
        // Keys are sent only once the sheet is active again, or the Return below would go
        // elsewhere.
        QTRY_VERIFY(QApplication::activeWindow() == f.sheet.get());
        // Focus goes back onto the button, where a real click would have left it.
        helpButton->setFocus();
        QTest::keyClick(helpButton, Qt::Key_Return);
        QTRY_VERIFY(!f.sheet->isVisible());
        QCOMPARE(f.sheet->result(), int(QDialog::Accepted));
        // The Return did not press the help button again: no help was reopened.
        QVERIFY(!f.sheet->logExportHelp());
    }

    void returnInATextFieldKeepsTheSheet() {
        Fixture f;
        f.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.sheet.get()));
        f.selectTab(1);
        auto* providers = f.find<ModelProviderSettingsView>();
        // Segment 1 shows the model field that this test types into.
        QTest::mouseClick(providers->providerPicker()->segment(1), Qt::LeftButton);
        QLineEdit* model = providers->modelField();
        QTRY_VERIFY(model->isVisible());
        model->setFocus();
        QTest::keyClick(model, Qt::Key_Return);
        // Lets any close the Return might have queued run before the test checks that the sheet is
        // still open.
        QCoreApplication::processEvents();
        QVERIFY(f.sheet->isVisible());
        // Once the field has let the keyboard go, Return closes the sheet again.
        model->clearFocus();
        // Sent to the sheet, with no field holding focus, so Return reaches Done.
        QTest::keyClick(f.sheet.get(), Qt::Key_Return);
        QTRY_VERIFY(!f.sheet->isVisible());
    }

    void appearanceAppliesToTheWholeApplication() {
        Fixture f;
        // An ApplicationAppearance over the same settings, so a choice made in the sheet reaches
        // windows outside it.
        ApplicationAppearance appearance(f.defaults);
        // A plain widget that is never shown; it stands for any other window of the program.
        QWidget otherWindow;
        auto* picker = f.find<AppearanceSettingsView>()->picker();

        // Segment 1 is Light and is stored as "light".
        QTest::mouseClick(picker->segment(1), Qt::LeftButton);
        QCOMPARE(f.defaults.stringValue(SettingsKeys::appearanceMode), QStringLiteral("light"));
        // Every window follows on the next turn of the event loop.
        const QColor light = paletteFor(AppearanceMode::Light).color(QPalette::Window);
        QTRY_COMPARE(otherWindow.palette().color(QPalette::Window), light);
        QTRY_COMPARE(f.sheet->palette().color(QPalette::Window), light);

        QTest::mouseClick(picker->segment(0), Qt::LeftButton);
        // Segment 0 is stored as "system"; the test checks only the stored value for it.
        QCOMPARE(f.defaults.stringValue(SettingsKeys::appearanceMode), QStringLiteral("system"));
        // Segment 2 brings back the dark palette, again on a later turn of the event loop.
        QTest::mouseClick(picker->segment(2), Qt::LeftButton);
        QTRY_COMPARE(otherWindow.palette().color(QPalette::Window),
                     paletteFor(AppearanceMode::Dark).color(QPalette::Window));
    }

    // The stepper moves in steps of 10 within 10..200. From 30, four presses down go 20, 10, 10,
    // 10. From 180, four presses up go 190, 200, 200, 200. A stored 5,000,000,000 is above the
    // top, so one step down clamps it to 200.
    void stepperStaysWithinItsRange_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("up");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("down to 10 and no further") << qint64(30) << 4 << false << qint64(10);
        QTest::newRow("up to 200 and no further") << qint64(180) << 4 << true << qint64(200);
        QTest::newRow("one step up") << qint64(50) << 1 << true << qint64(60);
        QTest::newRow("stored beyond 32 bits, one step down") << qint64(5'000'000'000) << 1 << false << qint64(200);
    }

    void stepperStaysWithinItsRange() {
        QFETCH(qint64, stored);
        QFETCH(int, presses);
        QFETCH(bool, up);
        QFETCH(qint64, expected);
        // The limit is written before the sheet is built, so the stepper starts from it.
        Fixture f([stored](UserDefaults& defaults) { defaults.setValue(SettingsKeys::versionHistoryLimit, stored); });
        f.selectTab(1);
        auto* history = f.find<VersionHistorySettingsView>();
        // The label first shows the stored value as it is, even one beyond 32 bits.
        QCOMPARE(history->valueLabel()->text(), QStringLiteral("Keep last %1 versions").arg(stored));
        QAbstractButton* button = up ? history->incrementButton() : history->decrementButton();
        for (int press = 0; press < presses; ++press)
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(history->valueLabel()->text(), QStringLiteral("Keep last %1 versions").arg(expected));
        // A default of -1 makes a missing key fail, rather than pass on a default.
        QCOMPARE(f.defaults.integerValue(SettingsKeys::versionHistoryLimit, -1), expected);
        // Each button is disabled at its own end: Fewer only when the value is above 10, More only
        // when it is below 200.
        QCOMPARE(history->decrementButton()->isEnabled(), expected > 10);
        QCOMPARE(history->incrementButton()->isEnabled(), expected < 200);
    }

    // A screen reader hears the value with either step button, which it reads as a spin button, and again
    // at each step. Space presses the button; Up and Down step up and down whichever button has the
    // keyboard, as a spin button's do. At either end of the range the keyboard goes to the other button,
    // which still steps, and not away from the stepper.
    void stepperTellsItsValue_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("onMore"); // the keyboard is on "More versions", else on "Fewer versions"
        QTest::addColumn<int>("key");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("Space on More") << qint64(50) << true << int(Qt::Key_Space) << qint64(60);
        QTest::newRow("Space on Fewer") << qint64(50) << false << int(Qt::Key_Space) << qint64(40);
        QTest::newRow("Space on More, up to the top") << qint64(190) << true << int(Qt::Key_Space) << qint64(200);
        QTest::newRow("Space on Fewer, down to the bottom") << qint64(20) << false << int(Qt::Key_Space) << qint64(10);
        QTest::newRow("Up on Fewer") << qint64(50) << false << int(Qt::Key_Up) << qint64(60);
        QTest::newRow("Down on More") << qint64(50) << true << int(Qt::Key_Down) << qint64(40);
        QTest::newRow("Up on More, up to the top") << qint64(190) << true << int(Qt::Key_Up) << qint64(200);
        QTest::newRow("Down on Fewer, down to the bottom") << qint64(20) << false << int(Qt::Key_Down) << qint64(10);
        QTest::newRow("Up at the top") << qint64(200) << false << int(Qt::Key_Up) << qint64(200);
        QTest::newRow("Down at the bottom") << qint64(10) << true << int(Qt::Key_Down) << qint64(10);
    }

    // Trace for "Space on More, up to the top": 190 becomes 200, More disables, and the keyboard
    // must now be on Fewer.
    void stepperTellsItsValue() {
        QFETCH(qint64, stored);
        QFETCH(bool, onMore);
        QFETCH(int, key);
        QFETCH(qint64, expected);
        Fixture f([stored](UserDefaults& defaults) { defaults.setValue(SettingsKeys::versionHistoryLimit, stored); });
        f.selectTab(1);
        auto* history = f.find<VersionHistorySettingsView>();
        QAbstractButton* pressed = onMore ? history->incrementButton() : history->decrementButton();
        QAbstractButton* other = onMore ? history->decrementButton() : history->incrementButton();
        // Name, value and text, as a screen reader reads them.
        const auto heard = [](QWidget* button) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
            if (read->role() != QAccessible::SpinBox || !read->valueInterface() || !read->textInterface())
                return QString();
            return QStringLiteral("%1: %2, \"%3\"")
                .arg(read->text(QAccessible::Name), read->valueInterface()->currentValue().toString(),
                     read->textInterface()->text(0, read->textInterface()->characterCount()));
        };
        // For example, told(60) gives ": 60, \"Keep last 60 versions\"".
        const auto told = [&](qint64 value) { return QStringLiteral(": %1, \"Keep last %1 versions\"").arg(value); };
        // Before any key is pressed, both buttons read the stored value.
        QCOMPARE(heard(history->decrementButton()), QStringLiteral("Fewer versions") + told(stored));
        QCOMPARE(heard(history->incrementButton()), QStringLiteral("More versions") + told(stored));

        f.sheet->activateWindow();
        QTRY_VERIFY(f.sheet->isActiveWindow());
        // Focus is set as though the user had tabbed onto the button.
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key(key));
        QCOMPARE(history->valueLabel()->text(), QStringLiteral("Keep last %1 versions").arg(expected));
        QCOMPARE(f.defaults.integerValue(SettingsKeys::versionHistoryLimit, -1), expected);
        // Both buttons announce the new value, not only the one that was pressed.
        QCOMPARE(heard(pressed), pressed->accessibleName() + told(expected));
        QCOMPARE(heard(other), other->accessibleName() + told(expected));
        // The keyboard stays on the pressed button while it is enabled; once that button has
        // reached its end, the keyboard is on the other one.
        QCOMPARE(QApplication::focusWidget(), pressed->isEnabled() ? pressed : other);
    }

    void choicesSurviveARestart() {
        // Outlives both fixtures, so the file written by the first is still there for the second.
        QTemporaryDir kept;
        const QString settingsFile = kept.filePath(QStringLiteral("Corvanthine.ini"));
        {
            Fixture before(
                [](UserDefaults& defaults) {
                    nameAnUpdateFeed(defaults);
                    // Stored as on, though the sheet never lets it be changed; the second fixture
                    // checks that it is kept.
                    defaults.setValue(SettingsKeys::automaticallyDownloadUpdates, true);
                },
                settingsFile);
            QTest::mouseClick(before.find<AppearanceSettingsView>()->picker()->segment(1), Qt::LeftButton);
            auto* updates = before.find<UpdateSettingsView>();
            // One click turns automatic checks off.
            QTest::mouseClick(updates->automaticChecksToggle(), Qt::LeftButton);
            before.selectTab(1);
            // One step up from the default 50, to 60.
            QTest::mouseClick(before.find<VersionHistorySettingsView>()->incrementButton(), Qt::LeftButton);
        }

        // No prepare callback: everything it shows comes from what the first sheet stored.
        Fixture after({}, settingsFile);
        QCOMPARE(after.find<AppearanceSettingsView>()->picker()->currentIndex(), 1);
        auto* updates = after.find<UpdateSettingsView>();
        QVERIFY(!updates->automaticChecksToggle()->isChecked());
        // Kept as stored, though nothing here downloads.
        QVERIFY(after.updater->automaticallyDownloadsUpdates());
        after.selectTab(1);
        QCOMPARE(after.find<VersionHistorySettingsView>()->valueLabel()->text(),
                 QStringLiteral("Keep last 60 versions"));
    }

    void updateTogglesDriveTheUpdater() {
        Fixture f([](UserDefaults& defaults) {
            nameAnUpdateFeed(defaults);
            defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, true);
            defaults.setValue(SettingsKeys::automaticallyDownloadUpdates, true);
        });
        auto* updates = f.find<UpdateSettingsView>();
        // With a feed named, the no-feed note hides and Check Now works.
        QVERIFY(!updates->noFeedNote()->isVisible());
        QVERIFY(updates->checkNowButton()->isEnabled());
        // Downloads never happen here: the toggle shows the stored choice and cannot be changed, a line
        // says why, and the stored choice is left as it was.
        QVERIFY(updates->automaticDownloadsToggle()->isVisible());
        QVERIFY(updates->automaticDownloadsToggle()->isChecked());
        QVERIFY(!updates->automaticDownloadsToggle()->isEnabled());
        QVERIFY(updates->downloadsNote()->isVisible());
        // Clicking the disabled toggle changes nothing, and the updater still downloads.
        QTest::mouseClick(updates->automaticDownloadsToggle(), Qt::LeftButton);
        QVERIFY(f.updater->automaticallyDownloadsUpdates());

        QTest::mouseClick(updates->automaticChecksToggle(), Qt::LeftButton);
        QVERIFY(!f.updater->automaticallyChecksForUpdates());
        // The downloads toggle and its note hide while checks are off, then come back with the
        // stored choice when checks are turned on again.
        QVERIFY(!updates->automaticDownloadsToggle()->isVisible());
        QVERIFY(!updates->downloadsNote()->isVisible());
        QTest::mouseClick(updates->automaticChecksToggle(), Qt::LeftButton);
        QVERIFY(f.updater->automaticallyChecksForUpdates());
        QVERIFY(updates->automaticDownloadsToggle()->isVisible());
        QVERIFY(updates->automaticDownloadsToggle()->isChecked());
        QVERIFY(f.updater->automaticallyDownloadsUpdates());

        // Changed elsewhere: the updater's values show when the tab is shown again.
        f.updater->setAutomaticallyChecksForUpdates(false);
        // Switching away and back rebuilds the General page, so the section is found again and
        // reads the updater anew.
        f.selectTab(1);
        f.selectTab(0);
        QVERIFY(!f.find<UpdateSettingsView>()->automaticChecksToggle()->isChecked());
    }

    void checkNowRunsACheck() {
        LoopbackHttpServer server;
        // listen must succeed, or the feed address below would point nowhere.
        QVERIFY(server.listen());
        LoopbackHttpServer::Response answer = LoopbackHttpServer::Response::ok(
            "<?xml version='1.0'?><rss version='2.0' xmlns:u='urn:corvanthine:updates'><channel><item>"
            "<u:shortVersionString>99.0</u:shortVersionString><u:version>990</u:version></item></channel></rss>",
            "application/xml");
        // A 300 ms delay keeps the check running long enough for the disabled button and the
        // spinner to be seen.
        answer.delayMs = 300;
        server.setResponse(feedPath, answer);
        // Automatic checks are off, so only the button can start a fetch. The server outlives the
        // fixture because it was declared first.
        Fixture f([&](UserDefaults& defaults) {
            defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
            defaults.setValue(SettingsKeys::updateFeedURL, server.url(feedPath).toString());
        });
        auto* updates = f.find<UpdateSettingsView>();
        QVERIFY(!updates->updateAvailableLabel()->isVisible());
        QVERIFY(!updates->spinner()->isVisible());

        QTest::mouseClick(updates->checkNowButton(), Qt::LeftButton);
        // Checked straight after the click, with no waiting, so the button must disable and the
        // spinner show during the click itself.
        QVERIFY(!updates->checkNowButton()->isEnabled());
        QVERIFY(updates->spinner()->isVisible());
        // Waits for the answer to arrive; the button enables and the spinner hides once the check
        // has ended.
        QTRY_VERIFY(updates->checkNowButton()->isEnabled());
        QVERIFY(!updates->spinner()->isVisible());
        QVERIFY(updates->updateAvailableLabel()->isVisible());
        QCOMPARE(updates->updateAvailableLabel()->text(), QStringLiteral("Update Available!"));
    }

    void launchAtLoginRegistersAndSaysSo() {
        Fixture f;
        auto* section = f.find<LaunchAtLoginSettingsView>();
        QTest::mouseClick(section->toggle(), Qt::LeftButton);
        QVERIFY(section->toggle()->isChecked());
        // The real adapter reports the entry as registered.
        QVERIFY(f.loginItem->isEnabled());
        QCOMPARE(section->messageRow()->message(),
                 (StatusMessage{QStringLiteral("Corvanthine will start after you log in."), false}));
        // The symbol name that goes with a success message.
        QCOMPARE(section->messageRow()->symbol(), QStringLiteral("checkmark.circle"));

        // Built anew on the way back: the switch reads the registration, the message is gone.
        f.selectTab(1);
        f.selectTab(0);
        section = f.find<LaunchAtLoginSettingsView>();
        QVERIFY(section->toggle()->isChecked());
        // The rebuilt section shows no message at all.
        QCOMPARE(section->messageRow()->message(), std::nullopt);

        QTest::mouseClick(section->toggle(), Qt::LeftButton);
        QVERIFY(!f.loginItem->isEnabled());
        // message() is dereferenced directly because turning the switch off is expected to leave a
        // message.
        QCOMPARE(section->messageRow()->message()->text, QStringLiteral("Launch at login is disabled."));
    }

    // Space flips a switch and leaves the keyboard on it, whatever the switch sets meanwhile (the
    // launch-at-login one writes the autostart entry).
    void spaceOnASwitchKeepsTheKeyboardOnIt() {
        Fixture f;
        f.sheet->activateWindow();
        QTRY_VERIFY(f.sheet->isActiveWindow());
        // Finds every switch on the sheet. Only the shown General page exists, so these are its
        // switches.
        const QList<ToggleSwitch*> switches = f.sheet->findChildren<ToggleSwitch*>();
        QVERIFY(switches.contains(f.find<LaunchAtLoginSettingsView>()->toggle()));
        for (ToggleSwitch* toggle : switches) {
            // Every switch of the tab shows; one hidden would be one the user cannot reach.
            QVERIFY2(toggle->isVisible(), qPrintable(toggle->objectName()));
            const bool wasOn = toggle->isChecked();
            toggle->setFocus(Qt::TabFocusReason);
            // Space should flip the switch and leave focus where it was, even when the switch's
            // action writes files.
            QTest::keyClick(toggle, Qt::Key_Space);
            QVERIFY2(toggle->isChecked() != wasOn, qPrintable(toggle->objectName()));
            QVERIFY2(QApplication::focusWidget() == toggle, qPrintable(toggle->objectName()));
        }
    }

    void anUnwritableAutostartFolderPutsTheSwitchBack() {
        Fixture f;
        // A file where the autostart folder belongs.
        const QString autostart = QFileInfo(XdgAutostartLoginItem::entryFilePath()).absolutePath();
        // The folder is removed, its parent is made, and an empty file takes the folder's name, so
        // no entry can be written beneath it.
        QDir(autostart).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(autostart).absolutePath()));
        QFile obstacle(autostart);
        QVERIFY(obstacle.open(QIODevice::WriteOnly));
        obstacle.close();

        auto* section = f.find<LaunchAtLoginSettingsView>();
        QTest::mouseClick(section->toggle(), Qt::LeftButton);
        // The failed write puts the switch back off and leaves it enabled, so the user can try
        // again.
        QVERIFY(!section->toggle()->isChecked());
        QVERIFY(section->toggle()->isEnabled());
        const std::optional<StatusMessage> message = section->messageRow()->message();
        QVERIFY(message && message->isError);
        // The message begins with a fixed prefix and names the entry path, so the user sees which
        // file failed.
        QVERIFY2(message->text.startsWith(QLatin1String("Could not update login item: ")), qPrintable(message->text));
        QVERIFY2(message->text.contains(XdgAutostartLoginItem::entryFilePath()), qPrintable(message->text));
        QCOMPARE(section->messageRow()->symbol(), QStringLiteral("exclamationmark.triangle"));
        // The obstacle is removed so the destructor and later tests find the path free; remove
        // must succeed.
        QVERIFY(QFile::remove(autostart));
    }

    void restoreAsksFirstThenEmptiesEverything() {
        Fixture f;
        ModelContext& context = f.store.context();
        context.insert(std::make_shared<Prompt>(QStringLiteral("Kept until restored"), QStringLiteral("Body")));
        context.insert(std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC")));
        // save returns nothing when it succeeds, so the data is stored before the restore runs.
        QCOMPARE(context.save(), std::nullopt);
        // A setting the restore must remove; the test checks the key is gone, not merely reset.
        f.defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
        f.selectTab(1);
        auto* restore = f.find<RestoreCorvanthineView>();
        QCOMPARE(restore->restoreButton()->text(), QStringLiteral("Restore Corvanthine"));

        // Cancel (and Return, which is Cancel) leave everything alone.
        QTest::mouseClick(restore->restoreButton(), Qt::LeftButton);
        // The confirmation opens after the click has been handled, hence the wait.
        QTRY_VERIFY(restore->confirmation() && restore->confirmation()->isVisible());
        QMessageBox* alert = restore->confirmation();
        QCOMPARE(alert->text(), QStringLiteral("Restore Corvanthine?"));
        QCOMPARE(alert->informativeText(),
                 QStringLiteral("All prompts, tags, versions, and settings will be permanently removed."));
        // Cancel is the default button, which is why Return cancels.
        QCOMPARE(alert->defaultButton()->text(), QStringLiteral("Cancel"));
        QTest::keyClick(alert, Qt::Key_Return);
        QTRY_VERIFY(!restore->confirmation());
        // Lets any queued reaction to the cancel run before the data is counted.
        QCoreApplication::processEvents();
        QCOMPARE(context.fetchPrompts().size(), 1);
        // A cancelled restore shows no message.
        QVERIFY(!restore->messageRow()->isVisible());

        QTest::mouseClick(restore->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY(restore->confirmation() && restore->confirmation()->isVisible());
        // The confirm button is found by its object name inside the message box.
        QTest::mouseClick(restore->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmRestoreButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(restore->messageRow()->isVisible());
        QCOMPARE(restore->messageRow()->message(),
                 (StatusMessage{QStringLiteral("Corvanthine has been restored to factory defaults."), false}));
        QVERIFY(context.fetchPrompts().isEmpty());
        QVERIFY(context.fetchTags().isEmpty());
        QVERIFY(!f.defaults.contains(SettingsKeys::hasShownSplashScreen));
        // The button stays enabled after a restore, so another restore is possible.
        QVERIFY(restore->restoreButton()->isEnabled());
    }

    void logHelpCopiesExactlyTheCommand() {
        Fixture f;
        f.selectTab(1);
        QTest::mouseClick(f.find<DebugLogsSettingsView>()->helpButton(), Qt::LeftButton);
        LogExportHelpView* help = f.sheet->logExportHelp();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The help window has the fixed width that LogExportHelpView declares.
        QCOMPARE(help->width(), LogExportHelpView::sheetWidth);
        QCOMPARE(help->findChild<QLabel*>(QStringLiteral("commandText"))->text(), logCommand);
        // The keyboard's stop on the command, which a screen reader reads with it.
        QWidget* commandStop = nullptr;
        // The scroll area that accepts Tab is taken as the command's stop; if several did, the
        // last one found would win.
        for (auto* area : help->findChildren<QAbstractScrollArea*>()) {
            if (area->focusPolicy() & Qt::TabFocus)
                commandStop = area;
        }
        QVERIFY(commandStop);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(commandStop);
        // The name tells what the stop is, and the description carries the command itself.
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Terminal command"));
        QCOMPARE(heard->text(QAccessible::Description), logCommand);
        SymbolButton* copy = help->copyButton();
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy to clipboard"));
        QCOMPARE(copy->content().symbol, QStringLiteral("doc.on.doc"));

        // The clipboard is seeded with other text, so a copy that did nothing would fail the
        // comparison.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Collects the program's spoken announcements in told, so the test can count them.
        SpokenNews news(help->copiedNews());
        QElapsedTimer sinceFirstCopy;
        QTest::mouseClick(copy, Qt::LeftButton);
        // Timing starts right after the click, so the elapsed times below measure from the first
        // copy.
        sinceFirstCopy.start();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        // Only a plain text format is placed on the clipboard.
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(copied->text(), logCommand);
        QCOMPARE(copy->content().symbol, QStringLiteral("checkmark"));
        // Heard as the program's other copies are.
        QCOMPARE(news.told, QStringList{QStringLiteral("Copied to clipboard")});

        // A second copy a second later: the first copy's reset still turns it back 2 s after itself,
        // before the second copy's own reset is due.
        QTRY_VERIFY(sinceFirstCopy.elapsed() >= 1000);
        // Space presses the copy button just as a click does, and the second announcement shows it
        // did.
        QTest::keyClick(copy, Qt::Key_Space);
        QCOMPARE(news.told.size(), 2);
        QElapsedTimer sinceSecondCopy;
        sinceSecondCopy.start();
        QCOMPARE(copy->content().symbol, QStringLiteral("checkmark"));
        // Waits up to 3 s for the symbol to turn back. Trace: second copy at about 1000 ms,
        // turn-back at about 2000 ms, about 1000 ms after the second.
        QTRY_VERIFY_WITH_TIMEOUT(copy->content().symbol == QLatin1String("doc.on.doc"), 3000);
        // At least 1900 ms after the first copy, allowing for timer slack.
        QVERIFY2(sinceFirstCopy.elapsed() >= 1900, qPrintable(QString::number(sinceFirstCopy.elapsed())));
        // Under 2000 ms after the second copy, so the turn-back came from the first copy's timer
        // and not the second's.
        QVERIFY2(sinceSecondCopy.elapsed() < 2000, qPrintable(QString::number(sinceSecondCopy.elapsed())));

        // Return closes the help and leaves the sheet on the Advanced tab.
        help->activateWindow();
        // The help must be active before Return is sent to it.
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Return);
        QTRY_VERIFY(!f.sheet->logExportHelp());
        // Closing the help leaves the sheet where it was, on the Advanced tab.
        QCOMPARE(f.sheet->selectedTab(), SettingsTab::Advanced);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestSettingsView)
#include "test_settings_view.moc"
