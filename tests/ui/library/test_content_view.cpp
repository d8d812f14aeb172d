/*
 * Drives the library window, a ContentView, and checks its layout, search, sidebar selection and
 * the sheets it opens. Each test builds a Fixture, which stands up a temporary store, a settings
 * file, toasts and settings services, then shows and activates the view. Sheets are opened by keys
 * or clicks on the view, awaited until they hold the keyboard, then closed. The next key is sent
 * only after the library is active again, so it reaches the library and not the closing sheet.
 */
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "TestSettingsServices.h"
#include "logic/backup/DataExportImportViewModel.h"
#include "logic/library/AllPromptsId.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "logic/updates/UpdateManager.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/library/ContentView.h"
#include "ui/library/HelpView.h"
#include "ui/library/SidebarTagsSection.h"
#include "ui/library/TagEditorView.h"
#include "ui/settings/SettingsView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

// A plain focusable QWidget stands in for the prompt list, so the tests can see where the view
// places it and give it the keyboard.
struct Fixture {
    QTemporaryDir folder;
    // Members are initialized in declaration order, so folder must stay above defaults, which is
    // built from its path.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    TemporaryStore store;
    // A reference into store, so store must be declared before it.
    ModelContext& context = store.context();
    ToastManager toasts;
    std::unique_ptr<TestSettingsServices> settings;
    QWidget* promptList = new QWidget;
    std::unique_ptr<ContentView> view;

    Fixture() {
        // Update checks are turned off before the defaults are handed to TestSettingsServices.
        defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        settings = std::make_unique<TestSettingsServices>(defaults, context);
        // QVERIFY2 prints this name when "t" fails to open the tag editor from this widget.
        promptList->setObjectName(QStringLiteral("promptList"));
        promptList->setFocusPolicy(Qt::StrongFocus);
        view = std::make_unique<ContentView>(context, defaults, toasts, settings->services(), promptList);
        // The default appearance, unlike the application's own palette: every sheet takes it on.
        applyAppearance(view.get(), AppearanceMode::Dark);
        view->resize(1000, 600);
        view->show();
        view->activateWindow();
        // Only a warning here; tests that need the keyboard wait for focus themselves.
        if (!QTest::qWaitForWindowActive(view.get()))
            qWarning("the library did not become active");
    }

    ~Fixture() { view.reset(); }

    void focusPromptList() {
        promptList->setFocus();
        // Focus arrives through events, so it is polled rather than checked once.
        QTRY_VERIFY(promptList->hasFocus());
    }

    // Waits for a sheet to be up and to have the keyboard.
    static void waitForSheet(QWidget* sheet) {
        // A failed check returns from this helper only, not from the calling test.
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
    }
};

} // namespace

class TestContentView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once, before any test builds widgets.
    void initTestCase() { installFusionStyle(); }

    void sidebarAndToolbarAreInPlace() {
        Fixture fixture;
        QCOMPARE(fixture.view->findChild<QWidget*>(QStringLiteral("sidebar"))->width(), ContentView::sidebarWidth);
        QCOMPARE(fixture.promptList->parentWidget()->objectName(), QStringLiteral("detailColumn"));
        QCOMPARE(fixture.view->searchField()->placeholderText(), QStringLiteral("Search"));

        // What each toolbar action must show: its text, which is also its tooltip and its button's
        // accessible name, its symbolName property and its shortcut.
        struct Item {
            QAction* action;
            QString text;
            QString symbol;
            QKeySequence keys;
        };
        const QList<Item> items{
            {fixture.view->settingsAction(), "Settings", "gear", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
            {fixture.view->helpAction(), "Help", "questionmark.circle", QKeySequence(Qt::CTRL | Qt::Key_H)}};
        auto* toolbar = fixture.view->findChild<QToolBar*>(QStringLiteral("toolbar"));
        QList<QAction*> buttons;
        for (QAction* action : toolbar->actions()) {
            // Actions with no text are left out, so only the labelled buttons are compared, in
            // toolbar order.
            if (!action->text().isEmpty())
                buttons.append(action);
        }
        QCOMPARE(buttons, (QList<QAction*>{items.at(0).action, items.at(1).action}));
        for (const Item& item : items) {
            QCOMPARE(item.action->text(), item.text);
            QCOMPARE(item.action->toolTip(), item.text);
            QCOMPARE(item.action->shortcut(), item.keys);
            QCOMPARE(item.action->property("symbolName").toString(), item.symbol);
            QVERIFY(!item.action->icon().isNull());
            QCOMPARE(toolbar->widgetForAction(item.action)->accessibleName(), item.text);
        }
    }

    void searchAndSelectionReachTheList() {
        Fixture fixture;
        // The sidebar chose "All Prompts" when it came into view.
        QCOMPARE(fixture.view->selectedTagId(), allPromptsId);
        QSignalSpy search(fixture.view.get(), &ContentView::searchTextChanged);
        QSignalSpy selection(fixture.view.get(), &ContentView::selectedTagChanged);

        // The clear button comes with the first letter, clears the search and goes.
        QLineEdit* field = fixture.view->searchField();
        QToolButton* clear = nullptr;
        // The clear button is picked out by its default action's object name; any other tool
        // button inside the field is passed over.
        for (QToolButton* button : field->findChildren<QToolButton*>()) {
            if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("clearSearch"))
                clear = button;
        }
        QVERIFY(clear);
        QCOMPARE(clear->accessibleName(), QStringLiteral("Clear Search"));
        // isVisibleTo(field) judges the button against the field alone, whatever the state of the
        // window around it.
        QVERIFY(!clear->isVisibleTo(field));
        QTest::keyClicks(field, QStringLiteral("mail"));
        QCOMPARE(fixture.view->searchText(), QStringLiteral("mail"));
        // The argument of the latest searchTextChanged emission.
        QCOMPARE(search.last().first().toString(), QStringLiteral("mail"));
        QVERIFY(clear->isVisibleTo(field));
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        QCOMPARE(search.last().first().toString(), QString());
        QVERIFY(!clear->isVisibleTo(field));
        // A search is typed again before a tag is chosen, so the tag is chosen while a search is
        // in place.
        QTest::keyClicks(field, QStringLiteral("mail"));

        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        fixture.context.insert(tag);
        // Without this the new tag would reach the sidebar only on a later event-loop turn, and
        // itemForId below would find no row.
        fixture.context.processPendingChanges();
        SidebarTagsSection* sidebar = fixture.view->sidebar();
        // Item views take mouse input on their viewport; the click goes to the centre of the tag's
        // row.
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {},
                          sidebar->visualItemRect(sidebar->itemForId(tag->id())).center());
        QCOMPARE(fixture.view->selectedTagId(), tag->id());
        QCOMPARE(selection.last().first().toUuid(), tag->id());
    }

    void keyTOpensTheTagEditorUnlessTyping() {
        Fixture fixture;
        fixture.view->searchField()->setFocus();
        QTRY_VERIFY(fixture.view->searchField()->hasFocus());
        QTest::keyClick(fixture.view->searchField(), Qt::Key_T);
        QCOMPARE(fixture.view->searchField()->text(), QStringLiteral("t"));
        QVERIFY(!fixture.view->tagEditor());

        // Right after a tag was edited, "t" still opens the editor for a new tag.
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        fixture.context.insert(tag);
        // save() gives a false value when it succeeds, so the tag is stored before the editor
        // opens on it.
        QVERIFY(!fixture.context.save());
        // Given a tag, the editor opens on it and its button reads "Save"; opened by "t" it has no
        // tag and reads "Create".
        fixture.view->presentTagEditor(tag);
        Fixture::waitForSheet(fixture.view->tagEditor());
        QCOMPARE(fixture.view->tagEditor()->saveButton()->text(), QStringLiteral("Save"));
        QTest::keyClick(fixture.view->tagEditor(), Qt::Key_Escape);
        QTRY_VERIFY(!fixture.view->tagEditor());
        // The next "t" is sent only once the library holds the keyboard again; otherwise it could
        // reach the closing sheet.
        QTRY_VERIFY(fixture.view->isActiveWindow());

        for (QWidget* focus :
             {static_cast<QWidget*>(fixture.promptList), static_cast<QWidget*>(fixture.view->sidebar())}) {
            focus->setFocus();
            QTRY_VERIFY(focus->hasFocus());
            QTest::keyClick(focus, Qt::Key_T);
            TagEditorView* editor = fixture.view->tagEditor();
            QVERIFY2(editor, qPrintable(focus->objectName()));
            // No tag being edited: the sheet is in its new-tag mode.
            QVERIFY(!editor->model().editingTag());
            Fixture::waitForSheet(editor);
            QCOMPARE(editor->saveButton()->text(), QStringLiteral("Create"));
            // Typed into the sheet's name field, "t" is just a letter.
            QTest::keyClick(editor->nameField(), Qt::Key_T);
            QCOMPARE(editor->nameField()->text(), QStringLiteral("t"));
            editor->reject();
            QTRY_VERIFY(!fixture.view->tagEditor());
            QTRY_VERIFY(fixture.view->isActiveWindow());
        }
        // The search still holds only the first "t", so none of the later keys reached it.
        QCOMPARE(fixture.view->searchField()->text(), QStringLiteral("t"));
    }

    void closingTheTagEditorPublishesPendingChanges_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }

    void closingTheTagEditorPublishesPendingChanges() {
        QFETCH(bool, save);
        Fixture fixture;
        fixture.view->presentTagEditor();
        TagEditorView* editor = fixture.view->tagEditor();
        Fixture::waitForSheet(editor);
        QTest::keyClicks(editor->nameField(), QStringLiteral("Ideas"));

        // A change made elsewhere while the sheet is open waits for the next event-loop turn...
        auto other = std::make_shared<Tag>(QStringLiteral("Other"), QStringLiteral("7C5CFC"));
        // Inserted without processPendingChanges, so ModelContext::changed has not fired yet; the
        // spy is created after the insert and counts only what follows.
        fixture.context.insert(other);
        QSignalSpy changed(&fixture.context, &ModelContext::changed);
        // ...unless closing the sheet tells of it at once.
        if (save)
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        else
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        // At least one, since saving may publish the sheet's own tag besides the pending one.
        QVERIFY(changed.size() >= 1);
        // Saved gives "Ideas" and "Other", so 2; cancelled keeps only "Other", so 1.
        QCOMPARE(fixture.context.fetchTags().size(), save ? 2 : 1);
    }

    void helpSheetListsTheShortcuts() {
        Fixture fixture;
        fixture.focusPromptList();
        QTest::keyClick(fixture.promptList, Qt::Key_H, Qt::ControlModifier);
        HelpView* help = fixture.view->helpSheet();
        Fixture::waitForSheet(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Keyboard Shortcuts"));
        QCOMPARE(help->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Keyboard Shortcuts"));
        QCOMPARE(help->width(), HelpView::sheetWidth);

        QStringList rows;
        for (QWidget* row : help->findChildren<QWidget*>(QStringLiteral("shortcutRow")))
            rows.append(row->findChild<QLabel*>(QStringLiteral("shortcutTitle"))->text() + QStringLiteral(" = ") +
                        row->findChild<QLabel*>(QStringLiteral("shortcutKeys"))->text());
        QCOMPARE(rows, (QStringList{
                           QStringLiteral("Quick Access = Ctrl+Shift+Space (default)"),
                           QStringLiteral("New Prompt = P or Ctrl+N"),
                           QStringLiteral("Edit Selected Prompt = Return or E"),
                           QStringLiteral("New Tag = T"),
                           QStringLiteral("Save Prompt = Ctrl+S"),
                           QStringLiteral("Navigate Prompts = ↑↓"),
                           QStringLiteral("Settings = Ctrl+,"),
                           QStringLiteral("Help = Ctrl+H"),
                       }));

        QTest::keyClick(help, Qt::Key_Return);
        QTRY_VERIFY(!fixture.view->helpSheet());
    }

    // A screen reader walking the sheet meets its title, then each shortcut as one text, what it does
    // with its keys, in the order shown, then "Close": no key apart from what it does.
    void helpSheetReadsEachShortcutAsOneText() {
        // Built on its own, with no library, as only its accessibility tree is read.
        HelpView help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QStringList heard;
        QList<QAccessible::Role> roles;
        // A depth-first walk over children in index order, keeping only nodes with a name, so
        // heard follows the tree's order; std::function lets the lambda call itself.
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (const QString name = child->text(QAccessible::Name); !name.isEmpty()) {
                    heard.append(name);
                    roles.append(child->role());
                }
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&help));
        QCOMPARE(heard, (QStringList{
                            QStringLiteral("Keyboard Shortcuts"),
                            QStringLiteral("Quick Access, press Ctrl+Shift+Space (default)"),
                            QStringLiteral("New Prompt, press P or Ctrl+N"),
                            QStringLiteral("Edit Selected Prompt, press Return or E"),
                            QStringLiteral("New Tag, press T"),
                            QStringLiteral("Save Prompt, press Ctrl+S"),
                            QStringLiteral("Navigate Prompts, press ↑↓"),
                            QStringLiteral("Settings, press Ctrl+,"),
                            QStringLiteral("Help, press Ctrl+H"),
                            QStringLiteral("Close"),
                        }));
        // Read as texts, as a screen reader reads a window's labels when it opens.
        QCOMPARE(roles.mid(1, 8), QList<QAccessible::Role>(8, QAccessible::StaticText));
    }

    void settingsSheetOpensFreshEachTime() {
        Fixture fixture;
        fixture.focusPromptList();
        QTest::keyClick(fixture.promptList, Qt::Key_Comma, Qt::ControlModifier);
        SettingsView* settings = fixture.view->settingsSheet();
        Fixture::waitForSheet(settings);
        QCOMPARE(settings->size(), QSize(SettingsView::sheetWidth, SettingsView::sheetHeight));
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Settings"));
        QTabBar* tabs = settings->tabPicker();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Advanced"));
        QCOMPARE(settings->selectedTab(), SettingsTab::General);
        // The sheet is given the very updater the fixture's settings services built, compared by
        // address.
        QCOMPARE(&settings->updaterManager(), fixture.settings->updater.get());

        tabs->setCurrentIndex(1);
        // The tab bar and the sheet's selectedTab move together.
        QCOMPARE(settings->selectedTab(), SettingsTab::Advanced);
        ImportResult result;
        result.importedTagsCount = 3;
        // A result is set before closing, so the second opening shows whether it was carried over;
        // below, none is expected.
        settings->dataExportImportSettings().setImportResult(result);
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
        QTRY_VERIFY(!fixture.view->settingsSheet());
        QTRY_VERIFY(fixture.view->isActiveWindow());

        fixture.focusPromptList();
        QTest::keyClick(fixture.promptList, Qt::Key_Comma, Qt::ControlModifier);
        settings = fixture.view->settingsSheet();
        Fixture::waitForSheet(settings);
        // Reopened, it starts on General even though it was closed on Advanced.
        QCOMPARE(settings->selectedTab(), SettingsTab::General);
        QCOMPARE(settings->tabPicker()->currentIndex(), 0);
        DataExportImportViewModel& model = settings->dataExportImportSettings();
        QVERIFY(!model.importResult());
        QVERIFY(!model.isExporting());
        QVERIFY(!model.isImporting());
        QVERIFY(!model.showingImportAlert());

        // Return closes it, like "Done".
        QTest::keyClick(settings, Qt::Key_Return);
        QTRY_VERIFY(!fixture.view->settingsSheet());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestContentView)
#include "test_content_view.moc"
