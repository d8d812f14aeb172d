/*
 * Exercises the prompt editor sheet through its widgets: creating and editing prompts, the rules
 * that block saving, store failures, deleting with a confirmation, copying with or without the
 * fill-in sheet, version history, tag chips, focus order, layout and closing. A Fixture gives each
 * test its own temporary store, settings file, toast manager and shown parent window; a Sheet
 * opens a PromptEditorView over it, waits until it is active and records finished. Store failures
 * come from SQL triggers written into the store file, and results are read back from the model
 * objects and from the file itself.
 */
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/editor/PromptEditorViewModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/editor/PlaceholderPreviewCard.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/editor/PromptTextEditor.h"
#include "ui/editor/TokenTextView.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/library/TagEditorView.h"
#include "ui/library/TagSelectorView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>

namespace {

// Runs raw SQL on the store file beside the model; StoreProbe returns an error text, empty on
// success, and QVERIFY2 prints it on failure.
void runOnFile(const QString& filePath, const QString& statement) {
    const QString error = StoreProbe::execute(filePath, statement);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A store, settings of its own, the toast manager and a shown window for the sheet to open over.
struct Fixture {
    TemporaryStore store;
    QTemporaryDir folder;
    // The settings file lives inside folder, which members built in declaration order create
    // first.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    QWidget opener;

    Fixture() {
        // Shown at 1200x800, above the sheet's 1100x720 minimum, so sheets have a visible window
        // to open over.
        opener.resize(1200, 800);
        opener.show();
    }

    ModelContext& context() { return store.context(); }

    PromptPtr addPrompt(const QString& title, const QString& body, const QList<TagPtr>& tags = {}) {
        // Inserted and saved at once, so the prompt is in the file before a Sheet opens it.
        auto prompt = std::make_shared<Prompt>(title, body, tags);
        context().insert(prompt);
        // The lambda lets QVERIFY return from itself, since addPrompt has to return a value.
        [&] { QVERIFY(!context().save()); }();
        return prompt;
    }
};

// The editor sheet as the prompt list opens it.
class Sheet {
public:
    Sheet(Fixture& fixture, PromptPtr prompt)
        : view(new PromptEditorView(fixture.context(), fixture.defaults, fixture.toasts, std::move(prompt),
                                    &fixture.opener))
        , finished(view.data(), &QDialog::finished) {
        view->open();
        // Waits for the window to be active so key clicks reach it.
        [this] { QVERIFY(QTest::qWaitForWindowActive(view)); }();
    }
    // Deletes whatever is left; if the sheet already deleted itself the QPointer is null and the
    // delete does nothing.
    ~Sheet() { delete view.data(); }

    // Looks up a child of the view by object name; null when there is none or it has another type.
    // Only usable while the view is alive.
    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // False both when no such widget exists and when it is hidden inside the view.
    bool shows(const char* name) const {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(view);
    }
    QLineEdit* titleField() const { return find<QLineEdit>("titleField"); }
    TokenTextView* body() const { return find<TokenTextView>("bodyEditor"); }
    void click(QWidget* target) const { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); }
    void typeTitle(const QString& text) const {
        titleField()->setFocus();
        // Selecting all first makes the typed text replace the title instead of adding to it.
        titleField()->selectAll();
        QTest::keyClicks(titleField(), text);
    }
    // Types at the cursor without clearing; edits move the cursor with Ctrl+End first so the text
    // is appended.
    void typeBody(const QString& text) const {
        body()->setFocus();
        QTest::keyClicks(body(), text);
    }
    // Whether the sheet went away (it deletes itself once closed).
    bool closed() const { return !view || !view->isVisible(); }

    QPointer<PromptEditorView> view;
    // Records each finished(int) signal with the dialog's result code.
    QSignalSpy finished;
};

// The three ways to ask for a save; tests run each one, so all three are blocked or allowed alike.
enum class SaveRoad { Button, Return, CtrlS };

void useRoad(Sheet& sheet, SaveRoad road) {
    switch (road) {
    case SaveRoad::Button:
        sheet.click(sheet.button("saveButton"));
        break;
    case SaveRoad::Return:
        // Return in the body saves rather than starting a new line, as the create test shows.
        QTest::keyClick(sheet.body(), Qt::Key_Return);
        break;
    case SaveRoad::CtrlS:
        QTest::keyClick(sheet.body(), Qt::Key_S, Qt::ControlModifier);
        break;
    }
}

} // namespace

// Registers SaveRoad with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(SaveRoad)

class TestPromptEditorView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        installFusionStyle();
        KeyboardFocusInSight::install();
    }

    void createModeShowsOnlyTitleCancelAndCreate() {
        Fixture fixture;
        Sheet sheet(fixture, nullptr);
        // The sheet's minimum size, which the full-editor test relies on.
        QVERIFY(sheet.view->minimumSize() == QSize(1100, 720));
        QVERIFY(sheet.shows("titleField") && sheet.shows("cancelButton") && sheet.shows("saveButton"));
        QVERIFY(!sheet.shows("copyButton") && !sheet.shows("historyButton") && !sheet.shows("deleteButton"));
        QCOMPARE(sheet.button("saveButton")->text(), QStringLiteral("Create"));
        QCOMPARE(sheet.titleField()->placeholderText(), QStringLiteral("Title"));
        QVERIFY(sheet.shows("bodyPlaceholder"));
        QCOMPARE(sheet.find<QLabel>("bodyPlaceholder")->text(), QStringLiteral("Write your prompt\u2026"));
        // Create is off while title and body are empty.
        QVERIFY(!sheet.button("saveButton")->isEnabled());
        QCOMPARE(sheet.view->windowTitle(), QStringLiteral("New Prompt"));

        // Leading and trailing blanks are kept while typing but trimmed on save: "  Greeting " is
        // stored as Greeting.
        sheet.typeTitle(QStringLiteral("  Greeting "));
        sheet.typeBody(QStringLiteral("Hello {{name}}"));
        // A new prompt's window title stays "New Prompt" while the title is typed.
        QCOMPARE(sheet.view->windowTitle(), QStringLiteral("New Prompt"));
        QVERIFY(!sheet.shows("bodyPlaceholder"));
        QVERIFY(sheet.button("saveButton")->isEnabled());
        // The card beside the body follows the typing.
        QCOMPARE(sheet.find<PlaceholderPreviewCard>("variablesCard")->variables(), QStringList{"name"});

        QTest::keyClick(sheet.body(), Qt::Key_Return);
        QCOMPARE(sheet.finished.size(), 1);
        // Return closes the sheet as accepted, exactly once.
        QCOMPARE(sheet.finished.first().first().toInt(), int(QDialog::Accepted));
        QTRY_VERIFY(!sheet.view); // deleted once closed
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), QStringList{"Greeting"});
        QCOMPARE(fixture.context().fetchPrompts().first()->body(), QStringLiteral("Hello {{name}}"));
    }

    void blankTitleOrBodyBlocksEverySaveRoad_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<SaveRoad>("road");

        // Each blank case runs under each road: two cases times three roads gives six rows.
        for (const auto& [road, name] : {std::pair{SaveRoad::Button, "button"}, std::pair{SaveRoad::Return, "Return"},
                                         std::pair{SaveRoad::CtrlS, "Ctrl+S"}}) {
            QTest::addRow("blank title, %s", name) << "   "
                                                   << "body" << road;
            QTest::addRow("blank body, %s", name) << "title"
                                                  << "  " << road;
        }
    }

    void blankTitleOrBodyBlocksEverySaveRoad() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(SaveRoad, road);
        Fixture fixture;
        Sheet sheet(fixture, nullptr);
        sheet.typeTitle(title);
        sheet.typeBody(body);
        // The button is already off; the point is that the keys don't save either.
        QVERIFY(!sheet.button("saveButton")->isEnabled());

        useRoad(sheet, road);
        // Nothing closed, nothing finished and nothing stored.
        QVERIFY(!sheet.closed());
        QVERIFY(sheet.finished.isEmpty());
        QVERIFY(fixture.context().fetchPrompts().isEmpty());
    }

    void ctrlSSavesAnEditAndKeepsTheOldTextAsAVersion() {
        Fixture fixture;
        // The color is given as hex digits without a leading #.
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("4D96FF"));
        fixture.context().insert(tag);
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"), {tag});
        Sheet sheet(fixture, prompt);
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Title"));
        QCOMPARE(sheet.body()->plainText(), QStringLiteral("Body"));
        QCOMPARE(sheet.button("saveButton")->text(), QStringLiteral("Save"));
        // The window is named by the prompt as stored, not by what is being typed.
        QCOMPARE(sheet.view->windowTitle(), QStringLiteral("Title"));
        QVERIFY(sheet.shows("copyButton") && sheet.shows("deleteButton"));
        QVERIFY(!sheet.shows("historyButton")); // no versions yet
        QCOMPARE(sheet.find<TagSelectorView>("tagSelector")->selection(), QList<TagPtr>{tag});

        // Ctrl+End moves the cursor to the end so " more" is appended, giving "Body more".
        QTest::keyClick(sheet.body(), Qt::Key_End, Qt::ControlModifier);
        sheet.typeBody(QStringLiteral(" more"));
        sheet.typeTitle(QStringLiteral("Renamed"));
        QCOMPARE(sheet.view->windowTitle(), QStringLiteral("Title"));
        // Ctrl+S saves from the title field too, not only from the body.
        QTest::keyClick(sheet.titleField(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!sheet.view);
        QCOMPARE(prompt->body(), QStringLiteral("Body more"));
        // Saving a changed body keeps the previous text as a single version, with the tag names it
        // had then.
        QCOMPARE(prompt->versions().size(), 1);
        QCOMPARE(prompt->versions().first()->body(), QStringLiteral("Body"));
        QCOMPARE(prompt->versions().first()->tagNames(), QStringList{"Work"});

        Sheet reopened(fixture, prompt);
        // One version now exists, so the history button shows.
        QVERIFY(reopened.shows("historyButton"));
    }

    void failedSaveKeepsTheSheetOpenWithTheText() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        // The trigger makes every update of a prompt row fail, so the save fails inside the
        // database.
        runOnFile(fixture.store.filePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                                           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        Sheet sheet(fixture, prompt);
        sheet.typeTitle(QStringLiteral("Edited"));
        sheet.click(sheet.button("saveButton"));

        // A failed save keeps the sheet open with what was typed, so nothing is lost.
        QVERIFY(!sheet.closed());
        QVERIFY(sheet.finished.isEmpty());
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Edited"));
        QCOMPARE(sheet.body()->plainText(), QStringLiteral("Body"));
        QVERIFY(fixture.toasts.isShowing());
        QVERIFY2(fixture.toasts.message().startsWith(QLatin1String("Failed to save prompt: ")),
                 qPrintable(fixture.toasts.message()));
        QVERIFY(fixture.toasts.message().contains(QLatin1String("disk says no")));
        // The context is rolled back: no pending changes and the prompt still has its old title,
        // agreeing with the file.
        QVERIFY(!fixture.context().hasChanges());
        QCOMPARE(prompt->title(), QStringLiteral("Title"));
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), QStringList{"Title"});

        runOnFile(fixture.store.filePath(), QStringLiteral("DROP TRIGGER refuse"));
        // With the trigger gone the same click saves and closes.
        sheet.click(sheet.button("saveButton"));
        QTRY_VERIFY(!sheet.view);
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), QStringList{"Edited"});
        // Exactly one version row: the failed attempt left no extra one behind.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 1);
    }

    void cancelAfterAFailedSaveLeavesNothingToWrite() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        runOnFile(fixture.store.filePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                                           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        Sheet sheet(fixture, prompt);
        sheet.typeTitle(QStringLiteral("Cancelled"));
        sheet.click(sheet.button("saveButton"));
        QVERIFY(!sheet.closed());
        // Cancel after the failed save closes the sheet and drops the edit.
        sheet.click(sheet.button("cancelButton"));
        QTRY_VERIFY(!sheet.view);

        runOnFile(fixture.store.filePath(), QStringLiteral("DROP TRIGGER refuse"));
        // togglePin gives the context something to save, so any edit left pending by the failed
        // save would be written now; the old title and zero versions show none was.
        prompt->togglePin(); // a later, unrelated save
        QVERIFY(!fixture.context().save());
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), QStringList{"Title"});
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 0);
    }

    void deleteAsksFirstAndAFailureKeepsTheSheetOpen() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        // This time deleting a prompt row fails, while updates still work.
        runOnFile(fixture.store.filePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON prompt "
                                                           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        Sheet sheet(fixture, prompt);
        sheet.click(sheet.button("deleteButton"));
        // Clicking Delete only opens the alert; nothing is deleted before it is answered.
        QMessageBox* alert = sheet.view->deleteAlert();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QCOMPARE(alert->text(), QStringLiteral("Delete Prompt?"));
        QCOMPARE(alert->informativeText(), QStringLiteral("This action cannot be undone."));
        // The program's own warning symbol, not the style's stock triangle.
        QCOMPARE(qobject_cast<ConfirmationAlert*>(alert)->symbol(), AlertSymbol::Warning);
        QVERIFY(!alert->iconPixmap().isNull());

        sheet.click(alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton")));
        // The delete runs after the confirm click, so the toast is awaited.
        QTRY_VERIFY(fixture.toasts.isShowing());
        QVERIFY2(fixture.toasts.message().startsWith(QLatin1String("Failed to delete prompt: ")),
                 qPrintable(fixture.toasts.message()));
        QVERIFY(!sheet.closed());
        // The prompt is still listed after the failed delete, and the sheet stays.
        QCOMPARE(fixture.context().fetchPrompts(), QList<PromptPtr>{prompt});

        runOnFile(fixture.store.filePath(), QStringLiteral("DROP TRIGGER refuse"));
        sheet.click(sheet.button("deleteButton"));
        // A new alert is opened; QTRY waits until it exists and shows.
        QTRY_VERIFY(sheet.view->deleteAlert() && sheet.view->deleteAlert()->isVisible());
        sheet.click(sheet.view->deleteAlert()->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton")));
        QTRY_VERIFY(!sheet.view);
        QVERIFY(fixture.context().fetchPrompts().isEmpty());
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), 0);
    }

    void copyGoesThroughTheFillInSheetWhenAsked_data() {
        QTest::addColumn<bool>("substitution");
        QTest::addColumn<QString>("clipboard");

        // With substitution on, the fill-in sheet fills name from the remembered value Ann; with
        // it off, the raw text is copied.
        QTest::newRow("substitution on") << true << "Dear Ann, typed";
        QTest::newRow("substitution off") << false << "Dear {{name}}, typed";
    }

    void copyGoesThroughTheFillInSheetWhenAsked() {
        QFETCH(bool, substitution);
        QFETCH(QString, clipboard);
        Fixture fixture;
        fixture.defaults.setValue(SettingsKeys::enableVariableSubstitution, substitution);
        // The remembered value is stored under the prefix followed by the variable name.
        fixture.defaults.setValue(SettingsKeys::variableValuePrefix + QStringLiteral("name"), QStringLiteral("Ann"));
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Letter"), QStringLiteral("Dear {{name}},"));
        Sheet sheet(fixture, prompt);
        // The text as typed, saved or not.
        QTest::keyClick(sheet.body(), Qt::Key_End, Qt::ControlModifier);
        sheet.typeBody(QStringLiteral(" typed"));
        sheet.typeTitle(QStringLiteral("Unsaved title"));
        // Set beforehand so a test can tell whether anything was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        sheet.click(sheet.button("copyButton"));
        if (substitution) {
            VariableSubstitutionView* fillIn = sheet.view->variableSubstitutionSheet();
            QVERIFY(fillIn);
            QVERIFY(QTest::qWaitForWindowExposed(fillIn));
            QCOMPARE(fillIn->filledText(), clipboard); // prefilled with the remembered value
            // Nothing reaches the clipboard until the fill-in sheet's own Copy is pressed.
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            sheet.click(fillIn->findChild<QPushButton*>(QStringLiteral("copyButton")));
            QTRY_VERIFY(!sheet.view->variableSubstitutionSheet());
        } else {
            QVERIFY(!sheet.view->variableSubstitutionSheet());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // The toast names the typed title, not the stored one.
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Copied \"Unsaved title\" to clipboard"));
        QVERIFY(!sheet.closed());
        QCOMPARE(prompt->body(), QStringLiteral("Dear {{name}},")); // copying saves nothing
    }

    void copyWithoutPlaceholdersCopiesTheBodyAndNeedsOne() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Plain"), QStringLiteral("Just text"));
        Sheet sheet(fixture, prompt);
        sheet.click(sheet.button("copyButton"));
        QVERIFY(!sheet.view->variableSubstitutionSheet());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Just text"));
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Copied \"Plain\" to clipboard"));

        // Replacing the whole body with one space leaves it blank, which turns Copy off.
        sheet.body()->selectAll();
        QTest::keyClick(sheet.body(), Qt::Key_Space);
        QVERIFY(!sheet.button("copyButton")->isEnabled());
    }

    void cancellingTheFillInSheetCopiesNothing() {
        Fixture fixture;
        // The substitution setting is left untouched here, and single braces still count as a
        // placeholder, so the fill-in sheet opens.
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Letter"), QStringLiteral("Dear {name}"));
        Sheet sheet(fixture, prompt);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        sheet.click(sheet.button("copyButton"));
        VariableSubstitutionView* fillIn = sheet.view->variableSubstitutionSheet();
        QVERIFY(fillIn && QTest::qWaitForWindowExposed(fillIn));
        sheet.click(fillIn->findChild<QPushButton*>(QStringLiteral("cancelButton")));
        QTRY_VERIFY(!sheet.view->variableSubstitutionSheet());
        // Cancelling the fill-in leaves the clipboard as it was and the editor open.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!sheet.closed());
    }

    void restoreInTheHistoryReloadsTheEditor() {
        Fixture fixture;
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("4D96FF"));
        fixture.context().insert(tag);
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Now"), QStringLiteral("Current body"), {tag});
        auto version = std::make_shared<PromptVersion>(prompt->id(), QStringLiteral("Then"),
                                                       QStringLiteral("Earlier body"), QList<TagPtr>{});
        // Dated a day back so it is older than the current state.
        version->setCreatedAt(QDateTime::currentDateTimeUtc().addDays(-1));
        prompt->appendVersion(version);
        fixture.context().insert(version);
        QVERIFY(!fixture.context().save());

        Sheet sheet(fixture, prompt);
        // Unsaved edits, title typed and the stored tag toggled off, to see what restoring does to
        // them.
        sheet.typeTitle(QStringLiteral("typed, not saved"));
        sheet.find<TagSelectorView>("tagSelector")->toggleTag(tag);
        QVERIFY(sheet.shows("historyButton"));
        sheet.click(sheet.button("historyButton"));
        VersionHistoryView* history = sheet.view->versionHistorySheet();
        QVERIFY(history && QTest::qWaitForWindowExposed(history));
        history->selectVersion(version);
        history->restoreSelectedVersion();

        QTRY_VERIFY(!sheet.view->versionHistorySheet());
        // Title and body come from the version, and the tag toggled off before is selected again:
        // the editor reloads rather than keeping the typed state.
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Then"));
        QCOMPARE(sheet.body()->plainText(), QStringLiteral("Earlier body"));
        QCOMPARE(sheet.find<TagSelectorView>("tagSelector")->selection(), QList<TagPtr>{tag});
        QCOMPARE(prompt->versions().size(), 2); // the state before the restore was kept
        QVERIFY(!sheet.closed());
    }

    // However a tag chip is flipped (a click, Space, or a screen reader's Toggle action, which toggles
    // it without a click), the editor's tags follow exactly once, and showing them back acts no more.
    void theEditorsTagsFollowEveryFlipOfAChipOnce_data() { WidgetProbe::addFlipRows(); }

    void theEditorsTagsFollowEveryFlipOfAChipOnce() {
        QFETCH(QString, way);
        Fixture fixture;
        auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        fixture.context().insert(work);
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        TagChip* chip = sheet.find<TagSelectorView>("tagSelector")->tagChips().first();
        const PromptEditorViewModel& model = sheet.view->viewModel();
        // Counts the view model's change signals, so a chip flip that reached the model twice
        // would show.
        QSignalSpy changed(&model, &PromptEditorViewModel::changed);
        const auto flip = [&] { WidgetProbe::flip(chip, way); };

        flip();
        QCOMPARE(model.selectedTags(), QList<TagPtr>{work});
        // One flip adds the tag with exactly one change and marks the editor unsaved.
        QCOMPARE(changed.size(), 1);
        QVERIFY(chip->isChecked());
        QVERIFY(model.hasUnsavedChanges());

        // The second flip removes it again; the count reaching only 2 shows that redisplaying the
        // chip did not raise an extra change.
        flip();
        QVERIFY(model.selectedTags().isEmpty());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!chip->isChecked());
    }

    void aTagMadeFromTheSelectorIsSelectedAndSaved() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        auto* selector = sheet.find<TagSelectorView>("tagSelector");
        // With no tags in the store, the selector offers a chip for making one.
        QVERIFY(selector->createTagChip()->isVisibleTo(sheet.view));
        sheet.click(selector->createTagChip());
        TagEditorView* tagEditor = selector->tagEditor();
        QVERIFY(tagEditor && QTest::qWaitForWindowExposed(tagEditor));
        // The tag editor's first line edit takes the name; Return creates it.
        QTest::keyClicks(tagEditor->findChild<QLineEdit*>(), QStringLiteral("Work"));
        QTest::keyClick(tagEditor->findChild<QLineEdit*>(), Qt::Key_Return);

        // Waits for the new tag's chip to appear.
        QTRY_COMPARE(selector->tagChips().size(), 1);
        TagChip* chip = selector->tagChips().first();
        QCOMPARE(chip->text(), QStringLiteral("Work"));
        // The new tag is already selected for this prompt, and the create chip hides once a tag
        // exists.
        QVERIFY(chip->isSelectedTag());
        QVERIFY(!selector->createTagChip()->isVisibleTo(sheet.view));

        sheet.click(sheet.button("saveButton"));
        QTRY_VERIFY(!sheet.view);
        QCOMPARE(prompt->tags().size(), 1);
        QCOMPARE(prompt->tags().first()->name(), QStringLiteral("Work"));
        QVERIFY(prompt->versions().isEmpty()); // a change of tags alone
    }

    // With more tags than the chip row shows and more variables than their card shows, in the editor at its
    // smallest, every stop of Tab shows whole as the keyboard lands on it, each way round.
    void everyStopShowsInAFullEditor() {
        Fixture fixture;
        QList<TagPtr> tags;
        // 40 tags with 20 of them on the prompt and 30 variables, more than the chip row and the
        // card can show at once.
        for (int i = 0; i < 40; ++i) {
            tags.append(std::make_shared<Tag>(QStringLiteral("tag %1").arg(i), QStringLiteral("4D96FF")));
            fixture.context().insert(tags.last());
        }
        QString body;
        for (int i = 0; i < 30; ++i)
            body += QStringLiteral("{{v%1}} ").arg(i);
        // The sheet covers the window it opens over.
        fixture.opener.resize(1100, 720);
        Sheet sheet(fixture, fixture.addPrompt(QStringLiteral("Full"), body, tags.mid(0, 20)));
        // The sheet takes the opener's size, which equals its minimum here.
        QTRY_COMPARE(sheet.view->size(), sheet.view->minimumSize());
        // TabFocusReason makes this first stop count as reached by the keyboard.
        sheet.titleField()->setFocus(Qt::TabFocusReason);
        // The probe lists every tab stop that is not wholly shown or has no accessible name; the
        // list is joined into the failure text.
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    void variablesCardFillsTheColumnUntilCollapsed() {
        Fixture fixture;
        Sheet sheet(fixture, nullptr);
        auto* card = sheet.find<PlaceholderPreviewCard>("variablesCard");
        QWidget* column = sheet.find("sideColumn");
        QCOMPARE(card->height(), column->height() - 24); // padded 12 above and below
        // At its smallest the sheet still leaves at least 300 pixels for the side column and 400
        // for the editing area.
        QVERIFY(column->width() >= 300);
        QVERIFY(sheet.find("editingArea")->width() >= 400);

        sheet.click(card->findChild<QAbstractButton*>(QStringLiteral("collapseButton")));
        // Collapsed, the card shrinks to its header; QTRY allows for a resize that is not
        // immediate.
        QTRY_COMPARE(card->height(), card->headerHeight());
        sheet.click(card->findChild<QAbstractButton*>(QStringLiteral("collapseButton")));
        QTRY_COMPARE(card->height(), column->height() - 24);
    }

    void tabGoesFromTheTitleToTheBodyAndTheTagsBeforeAnyButton() {
        Fixture fixture;
        auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("4D96FF"));
        fixture.context().insert(work);
        // Saved so the selector shows the tag as a chip to tab into.
        QVERIFY(!fixture.context().save());
        Sheet sheet(fixture, nullptr);
        // A new sheet puts focus on the title.
        QCOMPARE(QApplication::focusWidget(), sheet.titleField());
        QTest::keyClicks(sheet.titleField(), QStringLiteral("Plan"));
        QTest::keyClick(sheet.titleField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet.body());
        // Typing on goes into the body; nothing is pressed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!sheet.closed());
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Plan"));
        QCOMPARE(sheet.body()->plainText(), QStringLiteral(" "));
        // Tab types a tab into the body; Ctrl+Tab goes on to the tags, Ctrl+Shift+Tab back to the title.
        QTest::keyClick(sheet.body(), Qt::Key_Tab);
        QCOMPARE(sheet.body()->plainText(), QStringLiteral(" \t"));
        QTest::keyClick(sheet.body(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), sheet.find<TagSelectorView>("tagSelector")->tagChips().first());
        // Shift+Tab from a chip goes back to the body directly.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), sheet.body());
        // Inside the body Shift+Tab alone would be taken by the text, so Ctrl+Shift+Tab leaves it
        // for the title.
        QTest::keyClick(sheet.body(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), sheet.titleField());

        // Every stop of the round shows and has a name.
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
        // The probe's round ends back on the title.
        QTRY_COMPARE(QApplication::focusWidget(), sheet.titleField());

        const auto chipsFollowTheBody = [&] {
            // The focus chain starting at the title: title, body, each chip in order, then Cancel
            // first among the buttons.
            const QList<QWidget*> chain = WidgetProbe::focusChain(sheet.titleField());
            const QList<TagChip*> chips = sheet.find<TagSelectorView>("tagSelector")->tagChips();
            QVERIFY(!chips.isEmpty());
            // More stops than title, body and chips, so the index of Cancel below is in range.
            QVERIFY(chain.size() > 2 + chips.size());
            QCOMPARE(chain.at(0), sheet.titleField());
            QCOMPARE(chain.at(1), sheet.body());
            for (qsizetype i = 0; i < chips.size(); ++i)
                QCOMPARE(chain.at(2 + i), chips.at(i));
            QCOMPARE(chain.at(2 + chips.size()), sheet.button("cancelButton"));
            QVERIFY(WidgetProbe::fieldsBeforeButtons(chain));
        };
        chipsFollowTheBody();
        // A tag made meanwhile brings new chips; they keep their place before the buttons.
        fixture.context().insert(std::make_shared<Tag>(QStringLiteral("Alpha"), QStringLiteral("7C5CFC")));
        // Processing the pending change tells the selector about the new tag.
        fixture.context().processPendingChanges();
        // The lambda is called inside the QTRY expression, so it runs again on each poll until
        // both chips show.
        QTRY_VERIFY([&] {
            const QList<TagChip*> chips = sheet.find<TagSelectorView>("tagSelector")->tagChips();
            return chips.size() == 2 && chips.first()->isVisible() && chips.last()->isVisible();
        }());
        chipsFollowTheBody();
    }

    // The destructive button is never the default: Return, Escape and closing the alert keep the prompt.
    void deleteAlertLeavesThePromptUnlessDeleteIsPressed_data() { WidgetProbe::addAlertAnswers(); }

    void deleteAlertLeavesThePromptUnlessDeleteIsPressed() {
        QFETCH(int, key);
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        sheet.click(sheet.button("deleteButton"));
        // A QPointer because the alert deletes itself once answered.
        QPointer<QMessageBox> alert = sheet.view->deleteAlert();
        QVERIFY(alert);
        QVERIFY(WidgetProbe::isAttachedSheet(alert));
        // Each key from addAlertAnswers answers without pressing Delete.
        QVERIFY(WidgetProbe::answerAlert(alert, key));
        QTRY_VERIFY(!alert);
        // Lets any queued close run before checking that the sheet stayed.
        QApplication::processEvents();
        QVERIFY(!sheet.closed());
        QCOMPARE(fixture.context().fetchPrompts(), QList<PromptPtr>{prompt});
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), 1);
    }

    // The editor and the sheets over it are attached to their windows, without title bar buttons; the editor
    // and the history cover the window they lie over, so nothing of it shows beside them.
    void sheetsAreAttachedToTheirWindows() {
        Fixture fixture;
        fixture.defaults.setValue(SettingsKeys::enableVariableSubstitution, true);
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Letter"), QStringLiteral("Dear {{name}},"));
        // A version copied from the prompt, so the history button shows.
        prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        QVERIFY(!fixture.context().save());
        Sheet sheet(fixture, prompt);
        QVERIFY(WidgetProbe::isAttachedSheet(sheet.view));
        // The editor takes exactly the opener's geometry.
        QCOMPARE(sheet.view->geometry(), fixture.opener.geometry());

        sheet.click(sheet.button("copyButton"));
        QTRY_VERIFY(sheet.view->variableSubstitutionSheet());
        QWidget* fillIn = sheet.view->variableSubstitutionSheet();
        QVERIFY(WidgetProbe::isAttachedSheet(fillIn));
        // The fill-in sheet lies within the editor.
        QVERIFY(sheet.view->geometry().contains(fillIn->geometry()));
        fillIn->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(!sheet.view->variableSubstitutionSheet());

        sheet.click(sheet.button("historyButton"));
        QTRY_VERIFY(sheet.view->versionHistorySheet());
        QWidget* history = sheet.view->versionHistorySheet();
        QVERIFY(WidgetProbe::isAttachedSheet(history));
        QTRY_COMPARE(history->geometry(), sheet.view->geometry());

        // The window moves and grows: the sheets over it follow.
        fixture.opener.setGeometry(fixture.opener.geometry().translated(40, 30).adjusted(0, 0, 100, 60));
        QTRY_COMPARE(sheet.view->geometry(), fixture.opener.geometry());
        QTRY_COMPARE(history->geometry(), fixture.opener.geometry());
    }

    void filledButtonHasTheShapeOfItsNeighbours() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        QPushButton* save = sheet.button("saveButton");
        QPushButton* cancel = sheet.button("cancelButton");
        QCOMPARE(save->height(), cancel->height());
        // Bounds of what each button actually paints, compared with the plain Cancel.
        const QRect filled = WidgetProbe::paintedBounds(save);
        const QRect plain = WidgetProbe::paintedBounds(cancel);
        QCOMPARE(filled.top(), plain.top());
        QCOMPARE(filled.bottom(), plain.bottom());
        QCOMPARE(filled.left(), plain.left());
        // Right margins compared as width minus the painted right edge, so buttons of different
        // widths still match.
        QCOMPARE(save->width() - filled.right(), cancel->width() - plain.right());
    }

    // The window manager's close (its close button, Alt+F4) reaches the sheet as a spontaneous close.
    void windowManagerCloseKeepsWhatWasTypedUnlessDiscarded_data() { WidgetProbe::addAlertAnswers(); }

    void windowManagerCloseKeepsWhatWasTypedUnlessDiscarded() {
        QFETCH(int, key);
        Fixture fixture;
        Sheet sheet(fixture, nullptr);
        sheet.typeTitle(QStringLiteral("Draft"));
        sheet.typeBody(QStringLiteral("Typed body"));

        // Returns false when the sheet refuses the close, leaving it open and asking first.
        QVERIFY(!WidgetProbe::closeAsWindowManager(sheet.view));
        QPointer<ConfirmationAlert> question =
            sheet.view->findChild<ConfirmationAlert*>(QStringLiteral("discardChangesAlert"));
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Discard Changes?"));
        QCOMPARE(question->cancelButton()->text(), QStringLiteral("Keep Editing"));
        QVERIFY(!sheet.closed());
        // Each key from addAlertAnswers answers "Keep Editing"; the typed title and body must
        // survive.
        QVERIFY(WidgetProbe::answerAlert(question, key));
        QTRY_VERIFY(!question);
        QApplication::processEvents();
        QVERIFY(!sheet.closed());
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Draft"));
        QCOMPARE(sheet.view->viewModel().body(), QStringLiteral("Typed body"));

        // Only "Discard" lets it go, as Cancel does: nothing stored.
        QVERIFY(!WidgetProbe::closeAsWindowManager(sheet.view));
        question = sheet.view->findChild<ConfirmationAlert*>(QStringLiteral("discardChangesAlert"));
        QVERIFY(question);
        // The action button discards; the sheet then closes as rejected.
        question->actionButton()->click();
        QTRY_VERIFY(!sheet.view);
        QCOMPARE(sheet.finished.size(), 1);
        QCOMPARE(sheet.finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(fixture.context().fetchPrompts().isEmpty());
        // Nothing stored and nothing left pending in the context.
        QVERIFY(!fixture.context().hasChanges());
    }

    void windowManagerCloseWithoutChangesClosesAsCancel() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        // With no changes the close is taken at once, and no discard question is asked.
        QVERIFY(WidgetProbe::closeAsWindowManager(sheet.view));
        QVERIFY(!sheet.view || !sheet.view->findChild<ConfirmationAlert*>());
        QTRY_VERIFY(!sheet.view);
        QCOMPARE(sheet.finished.size(), 1);
        QCOMPARE(sheet.finished.first().first().toInt(), int(QDialog::Rejected));
    }

    void escapeAndCancel() {
        Fixture fixture;
        const PromptPtr prompt = fixture.addPrompt(QStringLiteral("Title"), QStringLiteral("Body"));
        Sheet sheet(fixture, prompt);
        // A typed change, so Escape would have something to drop.
        sheet.typeTitle(QStringLiteral("Changed"));
        // Escape is no way out: it would drop what was typed.
        QTest::keyClick(sheet.titleField(), Qt::Key_Escape);
        QVERIFY(!sheet.closed());

        sheet.click(sheet.button("cancelButton"));
        QTRY_VERIFY(!sheet.view);
        // Cancel drops the typed title: the prompt and the context are untouched.
        QCOMPARE(prompt->title(), QStringLiteral("Title"));
        QVERIFY(!fixture.context().hasChanges());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPromptEditorView)
#include "test_prompt_editor_view.moc"
