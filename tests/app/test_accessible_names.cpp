/*
 * Drives a full application instance through a fixed set of windows, each reached by name through
 * open(), and checks what Qt's accessibility tree shows of them: every control is named, every
 * text is read through AccessiblePlainText, the quick-access panel shows no bare pane or image,
 * popups are children of the application interface only while shown, and an accessibility action
 * changes the same state a click does. initTestCase seeds one tag and one prompt with a version
 * and shows the main window once for the whole run. cleanup closes every other top-level window
 * after each row, so each open() starts again from the main window alone. All rows share the one
 * prompt and tag, so one row's changes to them are seen by the rows after it.
 */
#include "AccessibleNames.h"
#include "TestEnvironment.h"
#include "app/CorvanthineApp.h"
#include "app/DataStoreErrorView.h"
#include "app/MainWindow.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "platform/XdgAutostartLoginItem.h"
#include "ui/accessibility/AccessiblePlainText.h"
#include "ui/analysis/VodezoZaruzoHelpPopover.h"
#include "ui/analysis/VodezoZaruzoPanel.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/library/ContentView.h"
#include "ui/library/HelpView.h"
#include "ui/library/PromptListView.h"
#include "ui/library/TagEditorView.h"
#include "ui/onboarding/SplashScreenWindow.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessView.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"
#include "ui/settings/SettingsView.h"
#include "ui/updates/UpdateResultDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>

// Every window a person can reach, walked through Qt's accessibility interfaces as a screen reader
// walks it: each control it meets, and each that Tab reaches, has a name to say; and what its actions
// do, a click does.
class TestAccessibleNames : public QObject {
    Q_OBJECT

    std::unique_ptr<CorvanthineApp> m_app;
    // The one prompt seeded in initTestCase. Every window opened from the editor edits it, and its
    // first version is the one the history rows select.
    PromptPtr m_prompt;

    // qobject_cast gives null if the main window's content is not a ContentView, so every helper
    // here relies on the main window showing the library.
    ContentView* library() { return qobject_cast<ContentView*>(m_app->mainWindow().content()); }
    PromptListView* promptList() { return library()->findChild<PromptListView*>(); }

    // Asks the list's view model to edit m_prompt and returns the editor this presents. Each
    // window reached from the editor goes through here, so each starts from a new request to edit
    // the same prompt.
    PromptEditorView* openEditor() {
        promptList()->viewModel().editPrompt(m_prompt);
        return promptList()->editor();
    }

    // Opens the window a row names and returns the widget that shows it, or null for a name it
    // does not know, which callers catch with QVERIFY. Most names match exactly; "settings" and
    // "version history" match by prefix and choose by suffix. For example, "settings: Advanced"
    // opens settings on the Advanced tab, and "version history: Diff" selects the first version
    // and switches to Diff.
    QWidget* open(const QString& window) {
        if (window == QLatin1String("library")) {
            // With text, so the search field's clear button is on show too.
            library()->searchField()->setText(QStringLiteral("Gr"));
            return &m_app->mainWindow();
        }
        if (window == QLatin1String("tag editor")) {
            // Edits the first tag fetched from the store; the Work tag inserted in initTestCase
            // makes sure first() has a tag to return.
            library()->presentTagEditor(m_app->modelContainer()->mainContext().fetchTags().first());
            return library()->tagEditor();
        }
        if (window == QLatin1String("help")) {
            library()->presentHelp();
            return library()->helpSheet();
        }
        if (window.startsWith(QLatin1String("settings"))) {
            library()->presentSettings();
            SettingsView* sheet = library()->settingsSheet();
            // Any settings name that does not end in "Advanced" falls to General, so "settings:
            // General" opens General.
            sheet->setSelectedTab(window.endsWith(QLatin1String("Advanced")) ? SettingsTab::Advanced
                                                                             : SettingsTab::General);
            return sheet;
        }
        if (window == QLatin1String("prompt editor"))
            return openEditor();
        if (window.startsWith(QLatin1String("version history"))) {
            PromptEditorView* editor = openEditor();
            editor->showVersionHistory();
            VersionHistoryView* history = editor->versionHistorySheet();
            if (window.endsWith(QLatin1String("Diff"))) {
                // The version is chosen before the mode, so the Diff view opens on the first
                // version of m_prompt.
                history->selectVersion(m_prompt->versions().first());
                history->setViewMode(VersionHistoryView::ViewMode::Diff);
            }
            return history;
        }
        if (window == QLatin1String("fill-in sheet")) {
            PromptEditorView* editor = openEditor();
            // m_prompt's text holds the {{name}} variable. Copying it is the path that brings up
            // the variable substitution sheet read back on the next line.
            editor->copyPrompt();
            return editor->variableSubstitutionSheet();
        }
        if (window == QLatin1String("delete alert")) {
            PromptEditorView* editor = openEditor();
            // The request only raises the alert returned below. cleanup closes that alert, and
            // m_prompt is still there for later rows.
            editor->requestDelete();
            return editor->deleteAlert();
        }
        if (window == QLatin1String("quick access")) {
            m_app->quickAccess().show();
            QuickAccessPanel* panel = m_app->quickAccess().panel();
            // The panel's child line edit named "search" gets "Gr", which matches Greeting, so the
            // list has a row to walk.
            panel->findChild<QLineEdit*>(QStringLiteral("search"))->setText(QStringLiteral("Gr"));
            return panel;
        }
        if (window == QLatin1String("onboarding")) {
            m_app->onboarding().show();
            return m_app->onboarding().window();
        }
        if (window == QLatin1String("update result")) {
            // Built here with library() as its parent. WA_DeleteOnClose lets cleanup's close()
            // free it, and QDialog::open() shows it window-modal to that parent.
            auto* dialog = new UpdateResultDialog(UpdateCheckResult::upToDate(QStringLiteral("1.0.0")), library());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            return dialog;
        }
        if (window == QLatin1String("prompt menu")) {
            // Builds the context menu for row 0, the seeded prompt, and pops it up at the main
            // window's centre so it is on screen.
            QMenu* menu = promptList()->createContextMenu(0);
            menu->popup(m_app->mainWindow().geometry().center());
            return menu;
        }
        if (window == QLatin1String("tray menu")) {
            // The tray menu is a top-level QMenu found by its object name "menuBarContent". If
            // none has that name the result is null and the test's QVERIFY fails.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->objectName() == "menuBarContent") {
                    menu->popup(m_app->mainWindow().geometry().center());
                    return menu;
                }
            }
            return nullptr;
        }
        if (window == QLatin1String("analysis help")) {
            // The panel is found inside the editor, and clicking its help button is what opens the
            // popover returned.
            auto* panel = openEditor()->findChild<VodezoZaruzoPanel*>();
            panel->helpButton()->click();
            return panel->helpPopover();
        }
        if (window == QLatin1String("store error")) {
            // In a main window of its own, as a start whose store did not open shows it.
            auto* main = new MainWindow;
            main->setAttribute(Qt::WA_DeleteOnClose);
            main->setContent(new DataStoreErrorView(QStringLiteral("Cannot access the data folder"),
                                                    QStringLiteral("cannotAccessDataFolder"), QString()));
            main->show();
            return main;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs once before all rows. save() is expected to return something that converts to false on
    // success, as QVERIFY(!...) requires. Waiting until the main window is exposed ensures its
    // child widgets are on screen before any row queries their accessibility interfaces.
    void initTestCase() {
        m_app = std::make_unique<CorvanthineApp>();
        QVERIFY(m_app->modelContainer());
        ModelContext& context = m_app->modelContainer()->mainContext();
        const TagPtr tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        context.insert(tag);
        m_prompt =
            std::make_shared<Prompt>(QStringLiteral("Greeting"), QStringLiteral("Hello {{name}}"), QList<TagPtr>{tag});
        context.insert(m_prompt);
        PromptVersionManager().createVersion(*m_prompt, context, 50);
        QVERIFY(!context.save());
        m_app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
    }

    // Runs after every row. Clearing the search field undoes the "Gr" that open() types for the
    // library.
    void cleanup() {
        library()->searchField()->clear();
        // Sheets and alerts close from the top down; the main window stays.
        for (int round = 0; round < 8; ++round) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window != &m_app->mainWindow() && window->isVisible())
                    window->close();
            }
            QCoreApplication::processEvents();
        }
    }

    // Releases the application at the end of the test case rather than leaving it to static
    // destruction.
    void cleanupTestCase() { m_app.reset(); }

    // One row per name that open() understands; each row is named after its window.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("window");
        for (const char* window :
             {"library", "tag editor", "help", "settings: General", "settings: Advanced", "prompt editor",
              "version history", "fill-in sheet", "delete alert", "quick access", "onboarding", "update result",
              "store error", "prompt menu", "tray menu", "analysis help"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    // QTRY_VERIFY waits for the window to become visible, since some show after open() returns.
    // unnamedControls gives one description per control without a name, and the list is printed if
    // the check fails.
    void everyControlHasAName() {
        QFETCH(QString, window);
        QWidget* shown = open(window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const QStringList unnamed = AccessibleNames::unnamedControls(shown);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    // Every text a screen reader can read in a window is read through the application's own text
    // interface, which answers every question at once; none is left to Qt's, whose search for the word
    // or sentence at the end of a text never returns. The application installs it as it builds its
    // windows, for a test's application too.
    void everyTextIsReadThroughTheOneSearch_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("texts"); // how many at least, so a walk that misses them fails
        // Each row's count is the least number of text nodes its window must show; settings
        // Advanced, the editor and the Diff view need two.
        QTest::newRow("library") << "library" << 1;
        QTest::newRow("tag editor") << "tag editor" << 1;
        QTest::newRow("settings: Advanced") << "settings: Advanced" << 2;
        QTest::newRow("prompt editor") << "prompt editor" << 2;
        QTest::newRow("version history") << "version history" << 1;
        QTest::newRow("version history: Diff") << "version history: Diff" << 2;
        QTest::newRow("fill-in sheet") << "fill-in sheet" << 1;
        QTest::newRow("quick access") << "quick access" << 1;
    }

    void everyTextIsReadThroughTheOneSearch() {
        QFETCH(QString, window);
        QFETCH(int, texts);
        QWidget* shown = open(window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QList<QAccessibleInterface*> found;
        // A depth-first walk from the window's interface. It skips invalid or invisible nodes,
        // stops below depth 64, and collects every node that offers a text interface.
        const std::function<void(QAccessibleInterface*, int)> collect = [&](QAccessibleInterface* node, int depth) {
            if (!node || !node->isValid() || depth > 64 || node->state().invisible)
                return;
            if (node->textInterface())
                found.append(node);
            for (int i = 0; i < node->childCount(); ++i)
                collect(node->child(i), depth + 1);
        };
        // The comma expression clears the list, walks again and tests the count on every retry, so
        // QTRY_VERIFY polls until the window has built enough texts.
        QTRY_VERIFY((found.clear(), collect(QAccessible::queryAccessibleInterface(shown), 0), found.size() >= texts));
        // dynamic_cast proves each text interface is the application's own; describe() names any
        // that is not.
        for (QAccessibleInterface* text : found)
            QVERIFY2(dynamic_cast<AccessiblePlainText*>(text->textInterface()),
                     qPrintable(AccessibleNames::describe(text)));
    }

    // What a screen reader says of the quick-access panel is the search field, then the list and its rows
    // (or the empty state's text): nothing that only lays out or decorates is announced as a pane or image.
    void quickAccessAnnouncesNoBarePaneOrImage_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("rows") << QStringLiteral("Gr") << true;
        QTest::newRow("empty state") << QStringLiteral("zzz") << false;
    }

    // The search decides which state shows: "Gr" matches Greeting and gives rows, while "zzz"
    // matches nothing and shows the empty state.
    void quickAccessAnnouncesNoBarePaneOrImage() {
        QFETCH(QString, search);
        QFETCH(bool, matches);
        QWidget* panel = open(QStringLiteral("quick access"));
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QuickAccessView* view = m_app->quickAccess().view();
        QVERIFY(view);
        view->searchField()->setText(search);
        // Waits until the empty-state label's visibility agrees with the row before the panes and
        // images are checked.
        QTRY_COMPARE(view->emptyStateLabel()->isVisible(), !matches);
        const QStringList unnamed = AccessibleNames::unnamedPanesAndImages(panel);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    // A menu or a popover on show is a window of the application, as the screen reader's walk from the
    // application finds it; closed, it is gone from there.
    void popupsAreWindowsOfTheApplication_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"prompt menu", "tray menu", "analysis help"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    // While shown, the popup must be among the application interface's children, and child(index)
    // must give back the same interface. After close it must be gone, checked both through
    // indexOfChild and by scanning every child.
    void popupsAreWindowsOfTheApplication() {
        QFETCH(QString, window);
        QWidget* popup = open(window);
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(popup);
        const int index = application->indexOfChild(shown);
        QVERIFY(index >= 0);
        QCOMPARE(application->child(index), shown);
        popup->close();
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(application->indexOfChild(shown), -1);
        for (int i = 0; i < application->childCount(); ++i)
            QVERIFY(application->child(i) != shown);
    }

    // A switch, a segment of a picker or a tab, acted on through its accessibility action (what a
    // screen reader does when the user presses it), changes what a click changes.
    void anActionActsAsAClick_data() {
        // Each row names a window, a control's object name, and a child index. The outcome column
        // names where the effect is read, and expected is its value afterwards. For example, child
        // 1 of appearancePicker must leave appearanceMode at "light".
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("child"); // the segment or tab acted on; -1 for the control itself
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("launch at login") << "settings: General"
                                         << "launchAtLoginToggle" << -1 << "autostart"
                                         << "on";
        QTest::newRow("analysis switch") << "settings: General"
                                         << "enableAnalysisSwitch" << -1 << SettingsKeys::analysisEnabled << "false";
        QTest::newRow("appearance") << "settings: General"
                                    << "appearancePicker" << 1 << SettingsKeys::appearanceMode << "light";
        QTest::newRow("provider") << "settings: Advanced"
                                  << "providerPicker" << 1 << SettingsKeys::selectedModelProvider << "Ollama";
        QTest::newRow("settings tabs") << "settings: General"
                                       << "tabPicker" << 1 << "settings tab"
                                       << "Advanced";
        QTest::newRow("history view") << "version history"
                                      << "viewPicker" << 1 << "history view"
                                      << "Diff";
    }

    void anActionActsAsAClick() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, child);
        QFETCH(QString, outcome);
        QFETCH(QString, expected);
        QWidget* shown = open(window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        // The history row selects the first version before acting on viewPicker, as the Diff path
        // in open() does.
        auto* history = qobject_cast<VersionHistoryView*>(shown);
        if (history)
            history->selectVersion(m_prompt->versions().first());
        // The control is found by object name anywhere under the window and must be visible before
        // it is acted on.
        auto* widget = shown->findChild<QWidget*>(control);
        QVERIFY(widget);
        QTRY_VERIFY(widget->isVisible());

        QAccessibleInterface* target = QAccessible::queryAccessibleInterface(widget);
        if (child >= 0)
            target = target->child(child);
        QVERIFY(target && target->actionInterface());
        // The first action is the one a screen reader offers for a press.
        target->actionInterface()->doAction(target->actionInterface()->actionNames().value(0));

        // Reads each outcome from where it lands: the autostart entry for "autostart", the view's
        // own state for the tab and history rows, and otherwise UserDefaults under the key that
        // outcome names.
        const auto observed = [&]() -> QString {
            if (outcome == QLatin1String("autostart"))
                return XdgAutostartLoginItem().isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
            if (outcome == QLatin1String("settings tab"))
                return settingsTabRawValue(qobject_cast<SettingsView*>(shown)->selectedTab());
            if (outcome == QLatin1String("history view"))
                return history->viewMode() == VersionHistoryView::ViewMode::Diff ? QStringLiteral("Diff")
                                                                                 : QStringLiteral("Preview");
            return UserDefaults().value(outcome).toString();
        };
        // Polled, because the change may land after doAction returns.
        QTRY_COMPARE(observed(), expected);
        if (outcome == SettingsKeys::selectedModelProvider)
            QTRY_VERIFY(shown->findChild<QWidget*>(QStringLiteral("ollamaSection"))->isVisible());
        if (outcome == QLatin1String("autostart"))
            QFile::remove(XdgAutostartLoginItem::entryFilePath());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAccessibleNames)
#include "test_accessible_names.moc"
