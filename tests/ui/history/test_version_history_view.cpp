/*
 * Checks the version-history sheet from outside, through its widgets, keys and accessibility
 * interfaces. A Fixture builds a temporary store holding one prompt and versions back-dated by
 * hours. A Sheet opens a VersionHistoryView over the fixture's opener window and finds its parts
 * by object name. Every test that opens a Sheet calls fixture.save() first, so the context has no
 * pending changes when the view starts; several tests check that it still has none afterwards. A
 * few tests build a DiffContentView, or plain widgets, without a sheet to check colours and tab
 * order alone.
 */
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/history/DiffColors.h"
#include "ui/history/DiffContentView.h"
#include "ui/history/PreviewContentView.h"
#include "ui/history/TextDiffView.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/history/VersionRow.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/Card.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TabStops.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Counts back from the current UTC time in whole hours. For example, 5 gives a row date of "5 hr.
// ago", and 48 gives "2 days ago", as the tests below expect.
QDateTime hoursAgo(int hours) {
    return QDateTime::currentDateTimeUtc().addSecs(-3600 * hours);
}

// A store with one saved prompt, settings of its own and an opener window for the sheet.
struct Fixture {
    TemporaryStore store;
    // Fields are built in the order declared, so the folder exists before defaults takes a file
    // path inside it, and it is removed only after defaults is gone.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    QWidget opener;
    PromptPtr prompt;

    // The prompt's body is "a\nb\nc" with the given tags, inserted into the context but not saved.
    // Callers that pass tags insert the tags themselves. The opener is 1000 by 700 and shown so
    // the sheet has a window to lie over; the sheet's geometry is later compared with it.
    explicit Fixture(const QList<TagPtr>& tags = {}) {
        prompt = std::make_shared<Prompt>(QStringLiteral("Title"), QStringLiteral("a\nb\nc"), tags);
        store.context().insert(prompt);
        opener.resize(1000, 700);
        opener.show();
    }

    // The version takes the prompt's id and its tags as they are now, and is dated hoursBack hours
    // ago. It is appended to the prompt and inserted, but stays unsaved until save(). It is
    // returned so a test can change it, such as its tag texts, before saving.
    PromptVersionPtr addVersion(const QString& title, const QString& body, int hoursBack) {
        auto version = std::make_shared<PromptVersion>(prompt->id(), title, body, prompt->tags());
        version->setCreatedAt(hoursAgo(hoursBack));
        prompt->appendVersion(version);
        store.context().insert(version);
        return version;
    }

    // The context's save returns a value that is false on success. QVERIFY here returns from
    // save() alone, so a failure is recorded but the calling test goes on.
    void save() { QVERIFY(!store.context().save()); }
};

// Owns the view through a QPointer and deletes it on destruction. The spy is built after the view
// (fields 270 and 271 are declared in that order), so it counts every restored signal from the
// moment the sheet opens.
class Sheet {
public:
    explicit Sheet(Fixture& fixture)
        : view(new VersionHistoryView(fixture.prompt, fixture.store.context(), fixture.defaults, fixture.toasts,
                                      &fixture.opener))
        , restored(view, &VersionHistoryView::restored) {
        // On failure, the QVERIFY here leaves only the constructor, so the calling test still runs
        // and fails on its own checks.
        view->open();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    // data() is null if the view is already gone, and deleting null does nothing.
    ~Sheet() { delete view.data(); }

    // Only rows not hidden, named "versionRow", sorted top to bottom by y, so index 0 is the
    // topmost. That is the newest version, since the list is newest first. The current version's
    // row has its own object name and never appears here.
    QList<VersionRow*> versionRows() const {
        QList<VersionRow*> rows;
        for (VersionRow* row : view->findChildren<VersionRow*>(QStringLiteral("versionRow"))) {
            if (!row->isHidden())
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [](VersionRow* a, VersionRow* b) { return a->y() < b->y(); });
        return rows;
    }
    VersionRow* currentRow() const { return view->findChild<VersionRow*>(QStringLiteral("currentVersionRow")); }
    QWidget* widget(const char* name) const { return view->findChild<QWidget*>(QString::fromLatin1(name)); }
    // The text a label or a read-only text box shows.
    QString text(const char* name) const {
        // A read-only text box answers with its plain text; any other widget found is taken as a
        // label.
        QWidget* found = widget(name);
        if (auto* box = qobject_cast<QTextEdit*>(found))
            return box->toPlainText();
        return qobject_cast<QLabel*>(found)->text();
    }
    // False when no child has the name. Visibility is judged relative to the sheet, so a part
    // hidden by its parent counts as not shown.
    bool shows(const char* name) const {
        QWidget* found = widget(name);
        return found && found->isVisibleTo(view);
    }
    QAbstractButton* button(const char* name) const {
        return view->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // A left click with no modifiers at the centre of the target's own rectangle.
    void click(QWidget* target) const { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); }

    // Clicks Restore and hands back the view's alert once it is on screen. It returns null when no
    // alert came or it never became exposed, so callers QVERIFY the result before using it.
    QMessageBox* confirmRestore() {
        click(button("restoreButton"));
        QMessageBox* alert = view->restoreAlert();
        if (alert && !QTest::qWaitForWindowExposed(alert))
            return nullptr;
        return alert;
    }

    QPointer<VersionHistoryView> view;
    QSignalSpy restored;
};

// Runs a raw SQL statement on the store's file outside the context. An empty error means success;
// otherwise the error text becomes the failure message.
void runOnFile(const QString& filePath, const QString& statement) {
    const QString error = StoreProbe::execute(filePath, statement);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

} // namespace

class TestVersionHistoryView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fusion style is installed for every test. KeyboardFocusInSight is installed once for the
    // whole run.
    void initTestCase() {
        installFusionStyle();
        KeyboardFocusInSight::install();
    }

    void promptWithoutVersionsShowsTheEmptyState() {
        // With no versions, the badge reads 0 and the list gives way to the empty state. The pane
        // previews the current version, with no picker or Restore button, since there is nothing
        // to compare with or restore.
        Fixture fixture;
        fixture.save();
        Sheet sheet(fixture);
        // As large as the window it lies over, so nothing of that shows beside it, and never smaller than it needs.
        QVERIFY(WidgetProbe::isAttachedSheet(sheet.view));
        QCOMPARE(sheet.view->geometry(), fixture.opener.geometry());
        QCOMPARE(sheet.view->minimumSize(), QSize(920, 600));
        QCOMPARE(sheet.text("versionCountBadge"), QStringLiteral("0"));
        QVERIFY(sheet.shows("emptyState"));
        QVERIFY(!sheet.shows("versionList"));
        QStringList texts;
        for (QLabel* label : sheet.widget("emptyState")->findChildren<QLabel*>())
            texts.append(label->text());
        QCOMPARE(texts,
                 (QStringList{"No version history yet", "Versions are saved automatically when you edit this prompt"}));
        QCOMPARE(sheet.text("detailTitle"), QStringLiteral("Current Version"));
        QVERIFY(sheet.shows("previewContent"));
        QCOMPARE(sheet.text("previewTitle"), QStringLiteral("Title"));
        QVERIFY(!sheet.shows("viewPicker"));
        QVERIFY(!sheet.shows("restoreButton"));
    }

    void listsVersionsNewestFirst() {
        // Versions are added out of date order (5, then 1, then 48 hours back). So the list order
        // must come from creation dates, not insertion: "newest" is Version 3 at the top, and
        // "oldest" is Version 1 at the bottom.
        Fixture fixture;
        fixture.addVersion(QStringLiteral("middle"), QStringLiteral("m"), 5);
        fixture.addVersion(QStringLiteral("newest"), QStringLiteral("n"), 1);
        fixture.addVersion(QStringLiteral("oldest"), QStringLiteral("o"), 48);
        fixture.save();
        Sheet sheet(fixture);
        QCOMPARE(sheet.text("versionCountBadge"), QStringLiteral("3"));
        QVERIFY(sheet.shows("versionList"));
        QVERIFY(!sheet.shows("emptyState"));

        VersionRow* current = sheet.currentRow();
        QVERIFY(current->isCurrent() && current->isSelected());
        const QList<VersionRow*> rows = sheet.versionRows();
        QCOMPARE(rows.size(), 3);
        // The current version's row sits above every version row.
        QVERIFY(current->y() < rows.first()->y());
        QCOMPARE(rows.at(0)->title(), QStringLiteral("Version 3"));
        QCOMPARE(rows.at(1)->title(), QStringLiteral("Version 2"));
        QCOMPARE(rows.at(2)->title(), QStringLiteral("Version 1"));
        QCOMPARE(rows.at(0)->dateText(), QStringLiteral("1 hr. ago"));
        QCOMPARE(rows.at(2)->dateText(), QStringLiteral("2 days ago"));

        // The bottom row is the 48-hour-old version. Choosing it moves the selection off the
        // current row and turns the pane into a preview dated "2 days ago".
        sheet.click(rows.at(2));
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("oldest"));
        QVERIFY(rows.at(2)->isSelected() && !current->isSelected());
        QCOMPARE(sheet.text("detailTitle"), QStringLiteral("Version Preview"));
        QCOMPARE(sheet.text("detailDate"), QStringLiteral("2 days ago"));
        QCOMPARE(sheet.text("previewTitle"), QStringLiteral("oldest"));
    }

    // A screen reader reads the versions as a list of what each row shows, the chosen entry selected;
    // Tab comes to the chosen row, the arrow keys take the choice and the keyboard along together, so
    // each row the choice comes to is the one the keyboard is on, and the pane beside says which
    // entry it shows. (What a screen reader is told meanwhile: test_screen_reader_events_x11.)
    void screenReaderReadsTheChosenVersionAndWhatThePaneShows() {
        Fixture fixture;
        fixture.addVersion(QStringLiteral("older"), QStringLiteral("o"), 5);
        fixture.addVersion(QStringLiteral("newer"), QStringLiteral("n"), 1);
        fixture.save();
        Sheet sheet(fixture);
        // The window must be active before focus and key clicks reach the rows.
        QVERIFY(QTest::qWaitForWindowActive(sheet.view));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sheet.widget("versionRows"));
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Versions"));
        QCOMPARE(list->childCount(), 3);
        // Child 0 is the current version's row, and children 1 and up follow the version rows from
        // top to bottom.
        const auto item = [list](int row) { return list->child(row); };
        QCOMPARE(item(0)->role(), QAccessible::ListItem);
        QVERIFY(!sheet.currentRow()->dateText().isEmpty());
        QCOMPARE(item(0)->text(QAccessible::Name),
                 QStringLiteral("Current Version, ") + sheet.currentRow()->dateText());
        // A row is read as its title, a comma and its relative date.
        QCOMPARE(item(1)->text(QAccessible::Name), QStringLiteral("Version 2, 1 hr. ago"));
        QCOMPARE(item(2)->text(QAccessible::Name), QStringLiteral("Version 1, 5 hr. ago"));
        QCOMPARE(list->indexOfChild(item(2)), 2);
        QCOMPARE(item(2)->parent(), list);
        QVERIFY(item(0)->state().selectable && item(0)->state().selected);
        QVERIFY(item(1)->state().selectable && !item(1)->state().selected);
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(sheet.widget("detailScroll"));
        QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Preview"));
        // The pane's description is the chosen entry's name, so it changes whenever the choice
        // does.
        QCOMPARE(pane->text(QAccessible::Description), item(0)->text(QAccessible::Name));

        // Only the chosen row is a stop of Tab.
        QCOMPARE(sheet.currentRow()->focusPolicy(), Qt::TabFocus);
        // A version row is not a Tab stop until it is chosen.
        QCOMPARE(sheet.versionRows().at(0)->focusPolicy(), Qt::NoFocus);
        sheet.currentRow()->setFocus(Qt::TabFocusReason);
        // Down from the current row moves the choice to the top version row, "newer". It also
        // moves the focus and the Tab stop there.
        QTest::keyClick(sheet.currentRow(), Qt::Key_Down);
        VersionRow* newer = sheet.versionRows().at(0);
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("newer"));
        QVERIFY(newer->hasFocus());
        QVERIFY(item(1)->state().selected && item(1)->state().focused);
        QVERIFY(!item(0)->state().selected);
        QCOMPARE(newer->focusPolicy(), Qt::TabFocus);
        QCOMPARE(sheet.currentRow()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(pane->text(QAccessible::Description), QStringLiteral("Version 2, 1 hr. ago"));

        // Switching to Diff renames the pane and adds the comparison phrase to its description.
        sheet.view->setViewMode(VersionHistoryView::ViewMode::Diff);
        QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Diff"));
        QCOMPARE(pane->text(QAccessible::Description),
                 QStringLiteral("Version 2, 1 hr. ago, compared with the current version"));

        // The arrow keys stop at the ends; the Press action chooses as a click does.
        QTest::keyClick(newer, Qt::Key_Up);
        // The first Up returns from "newer" to the current row. The second finds no row above and
        // stays, and a null selected version means the current one is chosen.
        QTest::keyClick(sheet.currentRow(), Qt::Key_Up);
        QVERIFY(!sheet.view->selectedVersion());
        QVERIFY(sheet.currentRow()->hasFocus());
        // The press action on child 2 chooses "older" without moving the mouse.
        item(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("older"));
        QVERIFY(item(2)->state().selected);
        QCOMPARE(pane->text(QAccessible::Description),
                 QStringLiteral("Version 1, 5 hr. ago, compared with the current version"));
    }

    // While the keyboard is on the list, a click that chooses another row takes the keyboard (and its ring)
    // there, so Up and Down step from the chosen row; a click while the keyboard is elsewhere leaves it there.
    // Tab goes round the sheet as it is read: the list, then the header's controls, then the pane and the
    // text in it, whichever entry and view it shows.
    void tabFollowsTheScreen_data() {
        // olderChosen picks a version row instead of the current one; diff switches the pane to
        // the comparison; moreVersions adds that many older versions.
        QTest::addColumn<bool>("olderChosen");
        QTest::addColumn<bool>("diff");
        QTest::addColumn<int>("moreVersions");
        QTest::newRow("current version") << false << false << 0;
        QTest::newRow("older version, preview") << true << false << 0;
        QTest::newRow("older version, diff") << true << true << 0;
        // More rows than the list shows, the oldest chosen and scrolled out of sight, its body longer than
        // the pane.
        QTest::newRow("long history, preview") << true << false << 40;
    }

    void tabFollowsTheScreen() {
        QFETCH(bool, olderChosen);
        QFETCH(bool, diff);
        QFETCH(int, moreVersions);
        Fixture fixture;
        // Each extra version is 10 + i hours back, older than "older" at 5 hours, with a 60-line
        // body. With 40 of them, the last row is "v39", 49 hours back.
        for (int i = 0; i < moreVersions; ++i)
            fixture.addVersion(QStringLiteral("v%1").arg(i), QStringLiteral("line\n").repeated(60), 10 + i);
        fixture.addVersion(QStringLiteral("older"), QStringLiteral("1\n2"), 5);
        fixture.save();
        Sheet sheet(fixture);
        QVERIFY(QTest::qWaitForWindowActive(sheet.view));
        // The current row, the oldest of a long list, or the single version row, as the data row
        // asks.
        VersionRow* chosen = !olderChosen   ? sheet.currentRow()
                             : moreVersions ? sheet.versionRows().last()
                                            : sheet.versionRows().at(0);
        if (olderChosen)
            sheet.click(chosen);
        if (diff) {
            sheet.click(sheet.button("diffSegment"));
            QTRY_VERIFY(sheet.shows("diffContent"));
        }
        // Clears whatever the clicks left focused, so the next focus is set by Tab reason alone.
        QApplication::focusWidget()->clearFocus();
        if (moreVersions) {
            // Scrolls the list to the top so the chosen oldest row is out of sight. The keyboard
            // starts on Close instead of on that row.
            sheet.view->findChild<QScrollArea*>(QStringLiteral("versionList"))->verticalScrollBar()->setValue(0);
            sheet.button("closeButton")->setFocus(Qt::TabFocusReason);
        } else {
            chosen->setFocus(Qt::TabFocusReason);
        }
        // First, while the list is scrolled away from the chosen row.
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
        // Both probes return a list of complaints. An empty list passes, and the joined list is
        // the failure message.
        const QStringList slips = WidgetProbe::tabStepsAgainstReading();
        QVERIFY2(slips.isEmpty(), qPrintable(slips.join(QStringLiteral("; "))));
    }

    // What the pane shows is read in the order shown, each part a stop of Tab after the pane's own: the
    // preview's title (a text that can be selected), body, tags and the mark of a difference; the comparison's
    // changed title in its rows' words, before the body's changes.
    void thePaneIsReadInTheOrderShown_data() {
        QTest::addColumn<bool>("diff");
        QTest::addColumn<QStringList>("heard");
        // Each entry is an accessible name, followed by " = " and the full text for a stop that
        // has a text interface.
        QTest::newRow("preview") << false
                                 << QStringList{"Preview", "Title = older", "Body = 1\n2", "Tags: red, blue",
                                                "Different from current version"};
        QTest::newRow("diff") << true
                              << QStringList{"Diff", "Title Changes: Old: older, New: Title",
                                             "Body Changes = Removed: 1\nRemoved: 2\nAdded: a\nAdded: b\nAdded: c\n"};
    }

    void thePaneIsReadInTheOrderShown() {
        QFETCH(bool, diff);
        QFETCH(QStringList, heard);
        // The prompt and its versions carry two tags. The Fixture inserts only the prompt, so the
        // tags are inserted here.
        Fixture fixture({std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000")),
                         std::make_shared<Tag>(QStringLiteral("blue"), QStringLiteral("0000FF"))});
        for (const TagPtr& tag : fixture.prompt->tags())
            fixture.store.context().insert(tag);
        fixture.addVersion(QStringLiteral("older"), QStringLiteral("1\n2"), 5);
        fixture.save();
        Sheet sheet(fixture);
        QVERIFY(QTest::qWaitForWindowActive(sheet.view));
        // Chooses the single version, 5 hours back, whose title "older" and body "1\n2" differ
        // from the prompt's.
        sheet.click(sheet.versionRows().at(0));
        if (diff) {
            sheet.click(sheet.button("diffSegment"));
            QTRY_VERIFY(sheet.shows("diffContent"));
        }
        QWidget* pane = sheet.widget("detailScroll");
        pane->setFocus(Qt::TabFocusReason);
        QStringList stops;
        // Starts on the pane and records what a screen reader names at each stop. It then presses
        // Tab and follows the focus, stopping once the focus is neither the pane nor inside it.
        // For example, the preview's title stop is recorded as "Title = older".
        for (QWidget* at = pane; pane->isAncestorOf(at) || at == pane; at = QApplication::focusWidget()) {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(at);
            QString said = reader->text(QAccessible::Name);
            if (QAccessibleTextInterface* text = reader->textInterface())
                said += QStringLiteral(" = ") + text->text(0, text->characterCount());
            stops.append(said);
            QTest::keyClick(at, Qt::Key_Tab);
        }
        QCOMPARE(stops, heard);
    }

    // A pane filled after rows made later than the pane itself: its stops come right after it, in their order.
    void aPanesStopsFollowIt() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QList<QWidget*> made;
        // Four buttons made in this order. The focus chain follows the order of creation, so it
        // runs row, close, pane, laterRow.
        for (const char* name : {"row", "close", "pane", "laterRow"}) {
            made.append(new QPushButton(QString::fromLatin1(name), &window));
            made.last()->setObjectName(QString::fromLatin1(name));
            layout->addWidget(made.last());
        }
        // The text boxes are made after laterRow. Without the next call, they would come after it
        // in the chain.
        auto* content = new QWidget(&window);
        auto* contentLayout = new QVBoxLayout(content);
        for (const char* name : {"textA", "textB"}) {
            auto* text = new QPlainTextEdit(content);
            text->setObjectName(QString::fromLatin1(name));
            contentLayout->addWidget(text);
        }
        layout->addWidget(content);
        // Moves the content's stops to follow the third button, "pane", directly.
        placeTabStopsAfter(made.at(2), content);
        QStringList order;
        QWidget* at = made.first();
        // One full turn of the chain from the first button, keeping only widgets Tab can reach.
        // The window and the content widget keep the default NoFocus policy and drop out.
        do {
            if (at->focusPolicy() & Qt::TabFocus)
                order.append(at->objectName());
            at = at->nextInFocusChain();
        } while (at != made.first());
        QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("row close pane textA textB laterRow"));
    }

    void theKeyboardFollowsAClickedChoice() {
        Fixture fixture;
        fixture.addVersion(QStringLiteral("oldest"), QStringLiteral("1"), 9);
        fixture.addVersion(QStringLiteral("older"), QStringLiteral("2"), 5);
        fixture.addVersion(QStringLiteral("newer"), QStringLiteral("3"), 1);
        fixture.save();
        Sheet sheet(fixture);
        QVERIFY(QTest::qWaitForWindowActive(sheet.view));
        // From the top: "newer" (1 hour back), "older" (5 hours) and "oldest" (9 hours).
        const QList<VersionRow*> rows = sheet.versionRows();
        QCOMPARE(rows.size(), 3);
        // The keyboard is put on the list first, so the clicks below take it along.
        sheet.currentRow()->setFocus(Qt::TabFocusReason);

        sheet.click(rows.at(1));
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("older"));
        QVERIFY(rows.at(1)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("oldest"));
        QVERIFY(rows.at(2)->hasFocus());
        // Choosing the current row clears the selected version. Down from there goes to the top
        // version row.
        sheet.click(sheet.currentRow());
        QVERIFY(!sheet.view->selectedVersion());
        QVERIFY(sheet.currentRow()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("newer"));
        QVERIFY(rows.at(0)->hasFocus());

        // With the keyboard on Close, a click on a row changes the choice but not the focus.
        QAbstractButton* close = sheet.button("closeButton");
        close->setFocus(Qt::TabFocusReason);
        sheet.click(rows.at(2));
        QCOMPARE(sheet.view->selectedVersion()->title(), QStringLiteral("oldest"));
        QVERIFY(close->hasFocus());
    }

    void modeSurvivesAChangeOfSelection() {
        Fixture fixture;
        // The prompt's body stays "a\nb\nc". The older version changes a line, and the newer one
        // drops the last line and keeps the title.
        fixture.addVersion(QStringLiteral("old title"), QStringLiteral("a\nB\nc"), 2);
        fixture.addVersion(QStringLiteral("Title"), QStringLiteral("a\nb"), 1);
        fixture.save();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(1));
        QVERIFY(sheet.shows("viewPicker") && sheet.shows("restoreButton"));
        QVERIFY(sheet.shows("previewContent"));

        sheet.click(sheet.button("diffSegment"));
        QCOMPARE(sheet.view->viewMode(), VersionHistoryView::ViewMode::Diff);
        QVERIFY(sheet.shows("diffContent"));

        // The current version has nothing to compare with, so the pane previews it and hides the
        // picker, but the chosen mode stays Diff.
        sheet.click(sheet.currentRow());
        QVERIFY(sheet.shows("previewContent"));
        QVERIFY(!sheet.shows("viewPicker"));
        QCOMPARE(sheet.view->viewMode(), VersionHistoryView::ViewMode::Diff);

        // Choosing a version again brings the comparison back at once; index 1 of the picker is
        // the Diff segment.
        sheet.click(sheet.versionRows().at(0));
        QVERIFY(sheet.shows("diffContent"));
        QCOMPARE(static_cast<SegmentedPicker*>(sheet.widget("viewPicker"))->currentIndex(), 1);
        auto* diff = qobject_cast<DiffContentView*>(sheet.view->findChild<QScrollArea*>("detailScroll")->widget());
        QVERIFY(diff);
        // The old side is the chosen version's body, and the new side is the current prompt's.
        QCOMPARE(diff->content().oldBody, QStringLiteral("a\nb"));
        QCOMPARE(diff->content().newBody, QStringLiteral("a\nb\nc"));
    }

    // A long comparison is worked out on another thread: the preview stays until it is done, then
    // the comparison is written in slices; the result is the same as comparing at once.
    void aLongComparisonNeverHoldsTheSheet() {
        QStringList oldLines, newLines;
        // Every line with i divisible by 3 is changed (0, 3, 6 and so on), which makes 234 of the
        // 700 lines.
        for (int i = 0; i < 700; ++i) {
            oldLines.append(QStringLiteral("line %1 as it was").arg(i));
            newLines.append(i % 3 ? QStringLiteral("line %1 as it was").arg(i) : QStringLiteral("line %1 now").arg(i));
        }
        Fixture fixture;
        // The prompt holds the changed text, and the version 1 hour back holds the original. A
        // short version 2 hours back is added for the second half.
        fixture.prompt->setBody(newLines.join(QLatin1Char('\n')));
        fixture.addVersion(QStringLiteral("Title"), oldLines.join(QLatin1Char('\n')), 1);
        fixture.addVersion(QStringLiteral("Title"), QStringLiteral("short"), 2);
        fixture.save();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(0));
        sheet.click(sheet.button("diffSegment"));
        // Right after the switch, the pane still shows the preview while the comparison is worked
        // out.
        QVERIFY(sheet.shows("previewContent"));
        QVERIFY(!sheet.shows("diffContent"));
        QTRY_VERIFY(sheet.shows("diffContent"));
        auto* text = sheet.view->findChild<QScrollArea*>("detailScroll")->widget()->findChild<TextDiffView*>();
        QVERIFY(text);
        // The same comparison done directly. Its lines must match as soon as the view appears, and
        // the document text must match once every slice is written.
        const QList<DiffLine> expected =
            LineDiff::attributedLineDiff(oldLines.join(QLatin1Char('\n')), newLines.join(QLatin1Char('\n')));
        QCOMPARE(text->lines(), expected);
        QTRY_VERIFY(text->isComplete());
        QCOMPARE(text->textEdit()->document()->toPlainText(), LineDiff::mergedText(expected));

        // Another choice while the comparison is worked out: its result is never shown.
        sheet.click(sheet.currentRow());
        // Starts the long comparison again and then, before it can finish, chooses the short
        // version.
        sheet.click(sheet.versionRows().at(0));
        QVERIFY(sheet.shows("previewContent"));
        sheet.click(sheet.versionRows().at(1));
        QVERIFY(sheet.shows("diffContent"));
        // Gives a late result of the long comparison time to arrive. The pane must still hold the
        // short version's comparison.
        QTest::qWait(200);
        auto* shown = qobject_cast<DiffContentView*>(sheet.view->findChild<QScrollArea*>("detailScroll")->widget());
        QVERIFY(shown);
        QCOMPARE(shown->content().oldBody, QStringLiteral("short"));
    }

    // However long, the preview's body is shown in full, exactly as stored, and stays selectable
    // and copyable; it is written a slice at a time, so the sheet answers meanwhile.
    void previewShowsAWholeLongBodySelectable_data() {
        QTest::addColumn<QString>("body");
        QStringList lines;
        for (int i = 0; i < 3000; ++i)
            lines.append(i % 7 ? QStringLiteral("line %1 of a long body").arg(i) : QString());
        QTest::newRow("long, ending in a line feed") << lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        QTest::newRow("blank lines") << QStringLiteral("\n\na\n");
        QTest::newRow("empty") << QString();
    }

    void previewShowsAWholeLongBodySelectable() {
        QFETCH(QString, body);
        Fixture fixture;
        fixture.addVersion(QStringLiteral("Title"), body, 1);
        fixture.save();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(0));
        auto* preview =
            qobject_cast<PreviewContentView*>(sheet.view->findChild<QScrollArea*>("detailScroll")->widget());
        QVERIFY(preview);
        // The body is written in slices, so the checks wait until the last slice is in.
        QTRY_VERIFY(preview->isComplete());
        auto* text = preview->findChild<QTextEdit*>(QStringLiteral("previewBody"));
        QCOMPARE(text->document()->toPlainText(), body);
        QVERIFY(text->isReadOnly());
        QVERIFY(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // The text box is at least as tall as its document, so the whole body shows in the pane
        // without scrolling of its own.
        QVERIFY(text->height() >= text->document()->size().height());

        // Cleared first, so text left on the clipboard cannot pass the check.
        QGuiApplication::clipboard()->clear();
        text->setFocus();
        // Select All and then Copy must give the body back exactly, line feeds included.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), body);
    }

    void previewShowsStoredTagsAndTheDifferenceMarker() {
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        Fixture fixture({red});
        PromptVersionPtr sameText = fixture.addVersion(QStringLiteral("Title"), QStringLiteral("a\nb\nc"), 1);
        // Stores three tag names but only two colour texts, and the second colour text is not a
        // colour code.
        sameText->setTagTexts({"x", "y", "z"}, {"00FF00", "nonsense"});
        PromptVersionPtr noTags = fixture.addVersion(QStringLiteral("Other"), QStringLiteral("a"), 2);
        noTags->setTagTexts({}, {"00FF00"});
        fixture.save();
        Sheet sheet(fixture);

        // Before any choice, the pane shows the current version with the prompt's own single tag.
        QCOMPARE(sheet.view->findChildren<QWidget*>(QStringLiteral("tagChip")).size(), 1); // the prompt's own tag
        sheet.click(sheet.versionRows().at(0));
        const QList<QWidget*> chips = sheet.view->findChildren<QWidget*>(QStringLiteral("tagChip"));
        // The test expects two chips for the stored texts, the second named "y" with its dot drawn
        // black for its colour text.
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(1)->property("tagName").toString(), QStringLiteral("y"));
        QCOMPARE(chips.at(1)->findChild<QWidget*>(QStringLiteral("tagDot"))->property("color").value<QColor>(),
                 QColor(Qt::black));
        QVERIFY(!sheet.shows("differenceMarker")); // same text, other tags

        // A stored list with no names shows the no-tags label. The title and body differ from the
        // prompt's, so the marker shows too.
        sheet.click(sheet.versionRows().at(1));
        QVERIFY(sheet.shows("noTagsLabel"));
        QVERIFY(sheet.shows("differenceMarker"));
    }

    // The selected row's check mark and the difference marker are in the application's accent, readable in
    // either appearance: the mark at 3:1 on the row, the marker's words at 4.5:1 on its tint.
    void selectionAndDifferenceAreInTheAccent_data() { WidgetProbe::addAppearanceRows(); }

    void selectionAndDifferenceAreInTheAccent() {
        QFETCH(AppearanceMode, mode);
        Fixture fixture;
        // The sheet is a child of the opener and takes the appearance set on it.
        applyAppearance(&fixture.opener, mode);
        fixture.addVersion(QStringLiteral("Other"), QStringLiteral("a"), 2);
        fixture.save();
        Sheet sheet(fixture);
        VersionRow* row = sheet.versionRows().at(0);
        sheet.click(row);
        const QPalette& palette = row->palette();
        const QColor accent = palette.color(QPalette::Highlight);

        // The mark is at the row's end, beyond its texts.
        const QColor rowFill = composited(withOpacity(accent, 0.1), palette.color(QPalette::Window));
        // A square at the row's right end, as wide as the row is high.
        const QRect markArea(row->width() - row->height(), 0, row->height(), row->height());
        // The colour in that square with the most contrast against the fill must reach 3:1 and
        // share the accent's hue.
        const auto [mark, markRatio] = WidgetProbe::strongestColour(row, rowFill, markArea);
        QVERIFY2(markRatio >= 3, qPrintable(mark.name()));
        QVERIFY(WidgetProbe::sameHue(mark, accent));

        auto* marker = static_cast<Card*>(sheet.widget("differenceMarker"));
        // The card's fill is composited on the window colour, as it is drawn.
        const QColor tint = composited(marker->look().fill(marker->palette()), palette.color(QPalette::Window));
        SymbolLabel* words = nullptr;
        // Keeps the first SymbolLabel found among the marker's children and ignores any later one.
        for (QWidget* widget : marker->findChildren<QWidget*>())
            words = words ? words : dynamic_cast<SymbolLabel*>(widget);
        QVERIFY(words);
        // The label's tone colour is composited on the tint, so any transparency counts in the
        // ratio.
        const QColor wordsColour = composited(toneColor(words->palette(), words->content().tone), tint);
        QVERIFY2(contrastRatio(wordsColour, tint) >= 4.5, qPrintable(wordsColour.name()));
        QVERIFY(WidgetProbe::sameHue(wordsColour, accent));
    }

    void restoresAfterConfirmation() {
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        Fixture fixture({red});
        fixture.addVersion(QStringLiteral("Old title"), QStringLiteral("old body"), 3);
        fixture.save();
        // Kept to show that a restore moves the update time forward.
        const QDateTime before = fixture.prompt->updatedAt();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(0));

        QMessageBox* alert = sheet.confirmRestore();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Restore Version?"));
        QCOMPARE(alert->informativeText(), QStringLiteral("This will replace the current version with the selected "
                                                          "version. The current version will be saved in history."));
        // Cancel closes the alert and leaves both the prompt and the sheet as they were.
        sheet.click(alert->findChild<QAbstractButton*>(QStringLiteral("cancelRestoreButton")));
        QTRY_VERIFY(!sheet.view->restoreAlert());
        QCOMPARE(fixture.prompt->title(), QStringLiteral("Title"));
        QVERIFY(sheet.view->isVisible());

        // The presenter reloads from a record that is already changed and saved, while the sheet is still up.
        bool sawSavedRecord = false;
        // Runs inside the restored signal. By then, the file on disk must already hold only the
        // restored title while the sheet is still visible.
        QObject::connect(sheet.view, &VersionHistoryView::restored, sheet.view, [&] {
            sawSavedRecord =
                StoreProbe::titles(fixture.store.filePath()) == QStringList{"Old title"} && sheet.view->isVisible();
        });
        alert = sheet.confirmRestore();
        sheet.click(alert->findChild<QAbstractButton*>(QStringLiteral("confirmRestoreButton")));
        // The restore may finish after the click returns, so the spy is polled.
        QTRY_COMPARE(sheet.restored.size(), 1);
        QVERIFY(sawSavedRecord);
        QVERIFY(!sheet.view->isVisible());
        QCOMPARE(sheet.view->result(), int(QDialog::Accepted));
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Version restored"));
        QVERIFY(fixture.toasts.isShowing());

        QCOMPARE(fixture.prompt->title(), QStringLiteral("Old title"));
        QCOMPARE(fixture.prompt->body(), QStringLiteral("old body"));
        QCOMPARE(fixture.prompt->tags(), QList<TagPtr>{red});
        QVERIFY(fixture.prompt->updatedAt() > before);
        // One version was added by the fixture, and one more holds the prompt's text from before
        // the restore.
        QCOMPARE(fixture.prompt->versions().size(), 2); // the text before the restore is kept
        QVERIFY(!fixture.store.context().hasChanges());
    }

    void failedRestoreKeepsTheSheetOpenAndLosesNothing() {
        Fixture fixture;
        // With the limit at 10 and 10 versions stored, saving the current text as a new version
        // would push the history past its limit.
        fixture.defaults.setValue(SettingsKeys::versionHistoryLimit, 10);
        for (int i = 0; i < 10; ++i)
            fixture.addVersion(QStringLiteral("Title"), QStringLiteral("v%1").arg(i), 20 - i);
        fixture.save();
        // A trigger that aborts every UPDATE of the prompt table with a known message, so the
        // restore's save fails.
        runOnFile(fixture.store.filePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                                           "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END"));
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().last()); // the oldest, which the snapshot would prune

        QMessageBox* alert = sheet.confirmRestore();
        sheet.click(alert->findChild<QAbstractButton*>(QStringLiteral("confirmRestoreButton")));
        // The toast starts with a fixed prefix and carries the database's own message.
        QTRY_VERIFY(fixture.toasts.message().startsWith(QLatin1String("Could not restore version: ")));
        QVERIFY(fixture.toasts.message().contains(QLatin1String("refused on purpose")));
        QCOMPARE(sheet.restored.size(), 0);
        QVERIFY(sheet.view->isVisible());

        // After the failure, the prompt, the context, the rows and the choice are all as before.
        // The file still holds 10 versions, so nothing was pruned.
        QCOMPARE(fixture.prompt->body(), QStringLiteral("a\nb\nc"));
        QVERIFY(!fixture.store.context().hasChanges());
        QCOMPARE(sheet.versionRows().size(), 10);
        QCOMPARE(sheet.view->selectedVersion()->body(), QStringLiteral("v0"));
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 10);
    }

    // Restore is never the default: Return, Escape and closing the alert keep the prompt as it is.
    void restoreAlertLeavesThePromptUnlessRestoreIsPressed_data() { WidgetProbe::addAlertAnswers(); }

    void restoreAlertLeavesThePromptUnlessRestoreIsPressed() {
        // Each data row gives a way of answering the alert, as supplied by
        // WidgetProbe::addAlertAnswers.
        QFETCH(int, key);
        Fixture fixture;
        fixture.addVersion(QStringLiteral("Old"), QStringLiteral("old"), 1);
        fixture.save();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(0));
        QPointer<QMessageBox> alert = sheet.confirmRestore();
        QVERIFY(alert);
        QVERIFY(WidgetProbe::answerAlert(alert, key));
        // The QPointer becomes null once the alert is deleted.
        QTRY_VERIFY(!alert);
        // Lets any queued work from the answer run before the checks below.
        QApplication::processEvents();
        QVERIFY(sheet.view->isVisible());
        QCOMPARE(sheet.restored.size(), 0);
        QCOMPARE(fixture.prompt->title(), QStringLiteral("Title"));
        QVERIFY(!fixture.store.context().hasChanges());
    }

    // The sheet and its alert are attached to their windows; the alert is wide enough for its title,
    // and its message takes two lines at most.
    void sheetAndAlertWindows() {
        Fixture fixture;
        fixture.addVersion(QStringLiteral("Old"), QStringLiteral("old"), 1);
        fixture.save();
        Sheet sheet(fixture);
        QVERIFY(WidgetProbe::isAttachedSheet(sheet.view));
        sheet.click(sheet.versionRows().at(0));

        // The filled Restore button has the shape of Close beside it.
        QWidget* restore = sheet.button("restoreButton");
        QWidget* close = sheet.button("closeButton");
        // Restore must match Close in height and in the top and bottom of what is painted.
        QCOMPARE(restore->height(), close->height());
        QCOMPARE(WidgetProbe::paintedBounds(restore).top(), WidgetProbe::paintedBounds(close).top());
        QCOMPARE(WidgetProbe::paintedBounds(restore).bottom(), WidgetProbe::paintedBounds(close).bottom());

        QMessageBox* alert = sheet.confirmRestore();
        QVERIFY(alert);
        QVERIFY(WidgetProbe::isAttachedSheet(alert));
        QFont bold = alert->font();
        bold.setBold(true);
        // The alert must be wider than its title drawn in bold, with 80 pixels to spare.
        QVERIFY(alert->width() > QFontMetrics(bold).horizontalAdvance(alert->windowTitle()) + 80);
        auto* message = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(message);
        const QRect text = message->contentsRect();
        // Less than three line spacings high means the message wraps to two lines at most.
        QVERIFY2(text.height() < 3 * message->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("%1 px high at %2 px wide").arg(text.height()).arg(text.width())));
    }

    // Close rejects the dialog and leaves the prompt, the context and the spy untouched.
    void closeChangesNothing() {
        Fixture fixture;
        fixture.addVersion(QStringLiteral("Old"), QStringLiteral("old"), 1);
        fixture.save();
        Sheet sheet(fixture);
        sheet.click(sheet.versionRows().at(0));
        sheet.click(sheet.button("closeButton"));
        QVERIFY(!sheet.view->isVisible());
        QCOMPARE(sheet.view->result(), int(QDialog::Rejected));
        QCOMPARE(fixture.prompt->title(), QStringLiteral("Title"));
        QVERIFY(!fixture.store.context().hasChanges());
        QCOMPARE(sheet.restored.size(), 0);
    }

    void diffContentShowsChangesOnly() {
        // The window is built without a sheet, so the style is installed here too.
        installFusionStyle();
        QWidget window;
        applyAppearance(&window, AppearanceMode::Dark);
        // Same title and same body: each section shows only its no-changes label, with no text
        // comparison and no title rows.
        auto* same = new DiffContentView(
            {QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("x")}, &window);
        QVERIFY(same->findChild<QWidget*>(QStringLiteral("titleSection"))
                    ->findChild<QLabel*>(QStringLiteral("noChangesLabel")));
        QVERIFY(same->findChild<QWidget*>(QStringLiteral("bodySection"))
                    ->findChild<QLabel*>(QStringLiteral("noChangesLabel")));
        QVERIFY(!same->findChild<TextDiffView*>());
        QVERIFY(!same->findChild<QWidget*>(QStringLiteral("oldTitleRow")));

        // A changed title gives an Old row and a New row. A body whose middle line changes case
        // gives a text comparison with a legend.
        auto* changed = new DiffContentView(
            {QStringLiteral("Old"), QStringLiteral("New"), QStringLiteral("a\nb\nc"), QStringLiteral("a\nB\nc")},
            &window);
        QVERIFY(!changed->findChild<QLabel*>(QStringLiteral("noChangesLabel")));
        QCOMPARE(changed->findChild<QWidget*>(QStringLiteral("oldTitleRow"))
                     ->findChild<QLabel*>(QStringLiteral("diffRowText"))
                     ->text(),
                 QStringLiteral("Old"));
        QCOMPARE(changed->findChild<QWidget*>(QStringLiteral("newTitleRow"))
                     ->findChild<QLabel*>(QStringLiteral("diffRowText"))
                     ->text(),
                 QStringLiteral("New"));
        QStringList legend;
        for (QLabel* label : changed->findChild<QWidget*>(QStringLiteral("legend"))->findChildren<QLabel*>())
            legend.append(label->text());
        QCOMPARE(legend, (QStringList{"Removed", "Added"}));

        QTextDocument* document = changed->findChild<TextDiffView*>()->textEdit()->document();
        // Unchanged "a", removed "b", added "B" and unchanged "c", each ending in a line feed, so
        // the text ends with one too.
        QCOMPARE(document->toPlainText(), QStringLiteral("a\nb\nB\nc\n"));
        const QTextBlock removedLine = document->findBlockByNumber(1);
        const QTextBlock addedLine = document->findBlockByNumber(2);
        // The removed line is struck through, but the added line is not. Only changed lines, such
        // as the removed one, carry a block background, while unchanged block 0 has none.
        QVERIFY(removedLine.begin().fragment().charFormat().fontStrikeOut());
        QVERIFY(!addedLine.begin().fragment().charFormat().fontStrikeOut());
        QVERIFY(removedLine.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(!document->findBlockByNumber(0).blockFormat().hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(changed->findChild<TextDiffView*>()->textEdit()->isReadOnly());
    }

    // Every text of a comparison keeps a contrast of 4.5:1 on what it is drawn on, in every appearance:
    // removed and added lines on their tints, the "Old" and "New" rows, unchanged texts and the legend.
    void everyDiffTextIsReadable_data() {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::newRow("light") << AppearanceMode::Light;
        QTest::newRow("dark") << AppearanceMode::Dark;
        QTest::newRow("system") << AppearanceMode::System;
    }

    void everyDiffTextIsReadable() {
        QFETCH(AppearanceMode, mode);
        installFusionStyle();
        QWidget window;
        applyAppearance(&window, mode);
        const QPalette& palette = window.palette();
        const QColor section = DiffColors::sectionBackground(palette);
        // Composites the text colour over its background, then requires 4.5:1. The failure names
        // the part, both colours and the ratio to two decimals. A QVERIFY in the lambda leaves
        // only the lambda, so later parts are still checked.
        auto readable = [](const QColor& text, const QColor& background, const char* what) {
            const QColor seen = composited(text, background);
            const qreal ratio = contrastRatio(seen, background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                  .arg(QLatin1String(what), seen.name(), background.name())
                                                  .arg(ratio, 0, 'f', 2)));
        };

        auto* changed = new DiffContentView(
            {QStringLiteral("Old"), QStringLiteral("New"), QStringLiteral("a\nb\nc"), QStringLiteral("a\nB\nc")},
            &window);
        const QTextDocument* document = changed->findChild<TextDiffView*>()->textEdit()->document();
        // Block 1 is the removed line and block 2 the added one, each read against its own block
        // background.
        for (int line : {1, 2}) {
            const QTextBlock block = document->findBlockByNumber(line);
            readable(block.begin().fragment().charFormat().foreground().color(),
                     block.blockFormat().background().color(), line == 1 ? "removed line" : "added line");
        }
        // Each row's label is read on the section background, and its text on the field colour for
        // its kind.
        for (const auto& [row, kind] :
             {std::pair{"oldTitleRow", DiffLineKind::Removed}, std::pair{"newTitleRow", DiffLineKind::Added}}) {
            auto* rowWidget = changed->findChild<QWidget*>(QLatin1String(row));
            readable(
                rowWidget->findChild<QLabel*>(QStringLiteral("diffRowLabel"))->palette().color(QPalette::WindowText),
                section, row);
            readable(
                rowWidget->findChild<QLabel*>(QStringLiteral("diffRowText"))->palette().color(QPalette::WindowText),
                DiffColors::rowField(palette, kind), row);
        }
        // Each legend label is read on the window colour.
        for (QLabel* label : changed->findChild<QWidget*>(QStringLiteral("legend"))->findChildren<QLabel*>())
            readable(label->palette().color(QPalette::WindowText), palette.color(QPalette::Window), "legend");

        // An unchanged comparison gives the no-changes label and the unchanged text, both read on
        // the section background.
        auto* same = new DiffContentView(
            {QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("x")}, &window);
        readable(same->findChild<QLabel*>(QStringLiteral("noChangesLabel"))->palette().color(QPalette::WindowText),
                 section, "no changes");
        readable(same->findChild<QTextEdit*>(QStringLiteral("unchangedText"))->palette().color(QPalette::Text), section,
                 "unchanged text");
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestVersionHistoryView)
#include "test_version_history_view.moc"
