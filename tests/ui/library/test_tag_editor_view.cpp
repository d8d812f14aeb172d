/*
 * Drives the tag editor sheet the way a user would and checks what reaches the store, the creation
 * callback and the toast manager. The user's side covers typing a name, clicking or arrowing
 * through the colour grid, and pressing Return, Cancel or a window-manager close. Each test builds
 * a fresh Fixture, which holds a temporary store, a toast manager and a shown, active opener
 * window. Fixture::open then makes the editor as a delete-on-close child of that window and waits
 * for it to become active, so the editor can only be opened after the fixture is built. The last
 * test checks TagRow's optional edit button and its hover animation in a window of its own.
 */
#include "MemoryLogSink.h"
#include "StoreFault.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/prompts/Tag.h"
#include "logic/prompts/TagColorPalette.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/library/FlexibleColorGrid.h"
#include "ui/library/TagEditorView.h"
#include "ui/library/TagRow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Maps tags to their names in list order, so two tags both named Work give {"Work", "Work"} and
// order counts in every comparison.
QStringList names(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name());
    return result;
}

// The swatches that show the selection ring.
QStringList ringed(const FlexibleColorGrid& grid) {
    QStringList result;
    // Walks the grid's colours in palette order and keeps the checked ones; an empty result means
    // no swatch is ringed, as when a tag's colour matches no palette entry.
    for (const QString& color : grid.colors()) {
        if (grid.swatch(color)->isChecked())
            result.append(color);
    }
    return result;
}

void clickCentre(QWidget* widget) {
    // Clicks at the centre of the widget's own rect, in local coordinates, so a swatch or button
    // is hit wherever it sits in the sheet.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A store, a toast manager and an opener window; the editor opens over the window as a sheet.
struct Fixture {
    TemporaryStore store;
    // A reference into store, valid only while the fixture lives; it is declared after store, so
    // member order guarantees the store is built first.
    ModelContext& context = store.context();
    ToastManager toasts;
    QWidget opener;
    // Every tag the editor hands to its creation callback, in order; saving an edit of an existing
    // tag adds nothing here.
    QList<TagPtr> announced;

    Fixture() {
        // In the dark appearance, which differs from the application's own palette, the sheet
        // takes the window's palette while it is being built.
        applyAppearance(&opener, AppearanceMode::Dark);
        // The opener is shown and activated before any editor opens, because the editor is a sheet
        // over it and open() waits for the editor to become active.
        opener.resize(600, 400);
        opener.show();
        opener.activateWindow();
    }

    // An empty TagPtr opens the editor for a new tag (title New Tag, button Create); a stored tag
    // opens it for editing (Edit Tag, Save).
    TagEditorView* open(const TagPtr& tag = {}) {
        auto* editor = new TagEditorView(
            context, toasts, tag, [this](const TagPtr& created) { announced.append(created); }, &opener);
        // The editor frees itself once closed, so a test that reads it after it finishes holds it
        // through a QPointer.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        // A failed wait only warns, so the focus checks that follow report the problem instead of
        // the fixture.
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the tag editor did not become active");
        return editor;
    }
};

} // namespace

class TestTagEditorView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Runs once before all tests: a fixed widget style so geometry does not follow the
        // desktop's style, and the helper that keeps keyboard focus in sight.
        installFusionStyle();
        KeyboardFocusInSight::install();
    }

    // Tab goes where the eye goes (the name, the colours, Cancel, then Create) and Shift+Tab back.
    void tabFollowsTheScreen() {
        Fixture fixture;
        TagEditorView* editor = fixture.open();
        // Named, so that Create takes the keyboard too.
        QTest::keyClicks(editor->nameField(), QStringLiteral("Deep work"));
        // Each entry describes one tab step that runs against reading order; the joined list is
        // the failure message, so an empty list passes.
        const QStringList slips = WidgetProbe::tabStepsAgainstReading();
        QVERIFY2(slips.isEmpty(), qPrintable(slips.join(QStringLiteral("; "))));
        // A second probe of the same chain: each tab stop must be visible and have an accessible
        // name.
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
        editor->close();
    }

    void newTagStartsEmptyAndCreatesOnceNamed() {
        Fixture fixture;
        TagEditorView* editor = fixture.open();
        QCOMPARE(editor->nameField()->text(), QString());
        QCOMPARE(editor->nameField()->placeholderText(), QStringLiteral("Tag name"));
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Create"));
        QVERIFY(!editor->saveButton()->isEnabled());
        QCOMPARE(editor->colorGrid()->colors(), tagColorPalette);
        // A new tag starts with exactly one swatch ringed, the palette's 7C5CFC.
        QCOMPARE(ringed(*editor->colorGrid()), QStringList{"7C5CFC"});
        QVERIFY(editor->nameField()->hasFocus());

        // Return does nothing while the name is blank.
        QTest::keyClicks(editor->nameField(), QStringLiteral("  "));
        // Two spaces leave Create disabled, so a name counts only once it has text other than
        // spaces, and the Return that follows keeps the sheet open.
        QVERIFY(!editor->saveButton()->isEnabled());
        QTest::keyClick(editor->nameField(), Qt::Key_Return);
        QVERIFY(editor->isVisible());

        // After the two spaces the field holds "  Deep work  "; the stored name checked below is
        // "Deep work", so both ends are trimmed on save.
        QTest::keyClicks(editor->nameField(), QStringLiteral("Deep work  "));
        QVERIFY(editor->saveButton()->isEnabled());
        clickCentre(editor->colorGrid()->swatch(QStringLiteral("E71D36")));
        QCOMPARE(ringed(*editor->colorGrid()), QStringList{"E71D36"});

        QPointer<TagEditorView> guard(editor);
        // The spy is made before Return so it catches the single finished signal; its first
        // argument tells Accepted (Create) from Rejected (Cancel).
        QSignalSpy finished(editor, &QDialog::finished);
        QTest::keyClick(editor->nameField(), Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));

        // The fetched tag is the one the callback received, and the context has no pending
        // changes, so the insert was committed.
        const QList<TagPtr> tags = fixture.context.fetchTags();
        QCOMPARE(names(tags), QStringList{"Deep work"});
        QCOMPARE(tags.first()->colorHex(), QStringLiteral("E71D36"));
        QCOMPARE(fixture.announced, tags);
        QVERIFY(!fixture.context.hasChanges());
    }

    // Tab comes to the chosen colour, the arrow keys choose among the colours, and a screen reader's
    // action on a swatch chooses it; Tab then leaves the grid. The window is called what it does.
    void theKeyboardAndAScreenReaderChooseAColour() {
        Fixture fixture;
        TagEditorView* editor = fixture.open();
        QCOMPARE(editor->windowTitle(), QStringLiteral("New Tag"));
        FlexibleColorGrid* grid = editor->colorGrid();
        // Tab from the name field lands on the chosen swatch, 7C5CFC.
        QTest::keyClick(editor->nameField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid->swatch(QStringLiteral("7C5CFC")));
        // Right moves one swatch along and Down one row down; each move also chooses that colour,
        // so the model and the ring follow the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(editor->model().colorHex(), QStringLiteral("F6C549"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(editor->model().colorHex(), QStringLiteral("E71D36"));
        QCOMPARE(ringed(*grid), QStringList{"E71D36"});
        QCOMPARE(QApplication::focusWidget(), grid->swatch(QStringLiteral("E71D36")));
        // A single Tab leaves the grid for Cancel rather than stepping through the other swatches.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cancelButton"));

        // The swatch's accessible name is its hex text; triggering its first action, whatever that
        // action is named, chooses the colour and checks the swatch.
        QAccessibleInterface* swatch = QAccessible::queryAccessibleInterface(grid->swatch(QStringLiteral("2D6A4F")));
        QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("2D6A4F"));
        swatch->actionInterface()->doAction(swatch->actionInterface()->actionNames().value(0));
        QCOMPARE(editor->model().colorHex(), QStringLiteral("2D6A4F"));
        QVERIFY(swatch->state().checked);
    }

    void aNameMayBeTakenTwice() {
        Fixture fixture;
        fixture.context.insert(std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC")));
        // save() gives nothing convertible to true when it succeeds; each test that seeds the
        // store asserts this before opening the editor.
        QVERIFY(!fixture.context.save());
        TagEditorView* editor = fixture.open();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Work"));
        clickCentre(editor->saveButton());
        // Reading a reopened store shows that both same-named tags reached the file and not only
        // the in-memory context.
        QCOMPARE(names(fixture.store.reopen().fetchTags()), (QStringList{"Work", "Work"}));
    }

    void cancelInsertsNothing() {
        Fixture fixture;
        TagEditorView* editor = fixture.open();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Ideas"));
        QSignalSpy finished(editor, &QDialog::finished);
        clickCentre(editor->findChild<QPushButton*>(QStringLiteral("cancelButton")));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        // Cancel finishes Rejected and leaves no tag, no callback call and no pending change
        // behind.
        QVERIFY(fixture.context.fetchTags().isEmpty());
        QVERIFY(fixture.announced.isEmpty());
        QVERIFY(!fixture.context.hasChanges());
    }

    // The window manager's close arrives as a spontaneous close: as Cancel, but asked first once typed in.
    void windowManagerCloseAsksOnlyOnceSomethingWasTyped() {
        Fixture fixture;
        TagEditorView* untouched = fixture.open();
        QSignalSpy untouchedFinished(untouched, &QDialog::finished);
        // closeAsWindowManager reports whether the close went through; with nothing typed it does,
        // and the editor finishes Rejected at once.
        QVERIFY(WidgetProbe::closeAsWindowManager(untouched));
        QCOMPARE(untouchedFinished.size(), 1);
        QCOMPARE(untouchedFinished.first().first().toInt(), int(QDialog::Rejected));

        // Held through a QPointer because the editor deletes itself on close while later lines
        // still read it.
        QPointer<TagEditorView> editor = fixture.open();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Ideas"));
        QSignalSpy finished(editor.data(), &QDialog::finished);
        // Once text is typed the close is refused and a ConfirmationAlert child appears to ask
        // first.
        QVERIFY(!WidgetProbe::closeAsWindowManager(editor));
        QPointer<ConfirmationAlert> question = editor->findChild<ConfirmationAlert*>();
        QVERIFY(question);
        // Escape dismisses the question; QTRY waits for the alert to be deleted, and the sheet
        // stays open with its text.
        QVERIFY(WidgetProbe::answerAlert(question, Qt::Key_Escape));
        QTRY_VERIFY(!question);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Ideas"));

        // A second close asks again; its action button confirms, and the finished signal is
        // awaited with QTRY rather than checked at once.
        QVERIFY(!WidgetProbe::closeAsWindowManager(editor));
        question = editor->findChild<ConfirmationAlert*>();
        QVERIFY(question);
        question->actionButton()->click();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(fixture.context.fetchTags().isEmpty());
        QVERIFY(fixture.announced.isEmpty());
    }

    void editingKeepsAColourOutsideThePalette() {
        Fixture fixture;
        // The colour is stored as "#7c5cfc", with a hash and in lower case, so it matches no
        // palette string even though the palette holds 7C5CFC; no swatch is ringed.
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("#7c5cfc"));
        fixture.context.insert(tag);
        QVERIFY(!fixture.context.save());

        TagEditorView* editor = fixture.open(tag);
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Work"));
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Save"));
        QVERIFY(ringed(*editor->colorGrid()).isEmpty());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Tag"));
        // With no colour chosen, Tab comes to the first one and the arrow keys only move the focus.
        QTest::keyClick(editor->nameField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor->colorGrid()->swatch(QStringLiteral("7C5CFC")));
        // With nothing chosen, Right only moves the focus to F6C549; no ring appears, unlike the
        // new-tag case where the arrows choose.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), editor->colorGrid()->swatch(QStringLiteral("F6C549")));
        QVERIFY(ringed(*editor->colorGrid()).isEmpty());

        // selectAll makes the typed text replace Work instead of being appended to it.
        editor->nameField()->selectAll();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Office"));
        clickCentre(editor->saveButton());
        // An edit changes the same tag object in place, keeps the stored colour text exactly, adds
        // no row and never calls the creation callback.
        QCOMPARE(tag->name(), QStringLiteral("Office"));
        QCOMPARE(tag->colorHex(), QStringLiteral("#7c5cfc"));
        QCOMPARE(fixture.context.fetchTags().size(), 1);
        QVERIFY(fixture.announced.isEmpty());
    }

    void failedSaveKeepsTheSheetOpenAndSaysWhy() {
        Fixture fixture;
        // The empty context is saved first, then inserts into the tag table are refused on the
        // store's file, so the editor's save fails.
        QVERIFY(!fixture.context.save());
        refuseWrites(fixture.store.filePath(), QStringLiteral("INSERT"), QStringLiteral("tag"));
        TagEditorView* editor = fixture.open();
        QTest::keyClicks(editor->nameField(), QStringLiteral("Ideas"));

        // Captures log messages from here on, so only the failed save's messages are counted.
        CapturedLog log;
        QSignalSpy finished(editor, &QDialog::finished);
        clickCentre(editor->saveButton());
        // A failed save does not finish the dialog and keeps the typed name; a toast begins
        // "Failed to save tag: " and carries the error text, and exactly one data-error line is
        // logged.
        QCOMPARE(finished.size(), 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Ideas"));
        QVERIFY(fixture.toasts.isShowing());
        QVERIFY2(fixture.toasts.message().startsWith(QStringLiteral("Failed to save tag: ")),
                 qPrintable(fixture.toasts.message()));
        QVERIFY(fixture.toasts.message().contains(QStringLiteral("refused on purpose")));
        QVERIFY(log.messages().filter(QStringLiteral("Data error in saving tag: ")).size() == 1);

        // Once the store takes writes again, the same press saves the one tag.
        allowWrites(fixture.store.filePath(), QStringLiteral("tag"));
        clickCentre(editor->saveButton());
        // The same button now finishes the sheet once; the reopened store and the callback each
        // hold one tag, so the refused attempt left nothing behind.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(names(fixture.store.reopen().fetchTags()), QStringList{"Ideas"});
        QCOMPARE(fixture.announced.size(), 1);
    }

    void tagRowShowsItsEditButtonOnlyWhenGiven() {
        // A row needs no store; a bare tag object is enough.
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("2BB673"));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // An empty callback gives a row with no buttons at all; a callback gives an edit button
        // that calls it on each click.
        auto* plain = new TagRow(tag, {}, &window);
        int edits = 0;
        auto* editable = new TagRow(
            tag, [&] { ++edits; }, &window);
        layout->addWidget(plain);
        layout->addWidget(editable);
        window.resize(300, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(!plain->editButton());
        QVERIFY(plain->findChildren<QAbstractButton*>().isEmpty());
        QCOMPARE(plain->findChild<QLabel*>(QStringLiteral("tagName"))->text(), QStringLiteral("Work"));

        QAbstractButton* button = editable->editButton();
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Edit Tag"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Edit Tag"));
        // Hidden but in its place: the name is as wide with or without it shown.
        QCOMPARE(editable->editButtonOpacity(), 0.0);
        QVERIFY(button->isVisible());
        QVERIFY(editable->findChild<QLabel*>(QStringLiteral("tagName"))->width() <
                plain->findChild<QLabel*>(QStringLiteral("tagName"))->width());

        // A synthetic enter event marks the row hovered; opacity and dot scale then animate, so
        // they are polled with QTRY until they reach their targets.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(editable, &enter);
        QVERIFY(editable->isHovered());
        QTRY_COMPARE(editable->editButtonOpacity(), 1.0);
        QTRY_COMPARE(editable->dotScale(), TagRow::hoveredDotScale);
        clickCentre(button);
        QCOMPARE(edits, 1);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(editable, &leave);
        QVERIFY(!editable->isHovered());
        QTRY_COMPARE(editable->editButtonOpacity(), 0.0);
        QTRY_COMPARE(editable->dotScale(), 1.0);
    }
};

// Runs this test class under a QApplication, since the tests show real widgets.
CORVANTHINE_TEST_MAIN_WITH(QApplication, TestTagEditorView)
#include "test_tag_editor_view.moc"
