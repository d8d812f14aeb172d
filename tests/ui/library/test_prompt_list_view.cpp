/*
 * Drives the library's prompt list inside a real, active ContentView window over a temporary
 * store, the way a person would. Clicks and hovers land on card parts found through the row
 * delegate's own hit test, and keys go to whichever widget holds the focus. Results are read back
 * from the view model, the delegate's look, the toast manager, the clipboard, the accessibility
 * tree and the store file. Fixture builds the store, index, settings and window in the order each
 * needs, and every test body builds its own and drops it at its end. QTRY checks wait wherever
 * re-sorting, toasts, alerts or spoken counts settle only after the event loop runs.
 */
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "TestSettingsServices.h"
#include "WidgetProbe.h"
#include "logic/library/PromptListModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "logic/updates/UpdateManager.h"
#include "ui/accessibility/KeyboardContextMenu.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/library/ContentView.h"
#include "ui/library/PromptListView.h"
#include "ui/library/PromptRowsView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimeZone>
#include <QWindow>

namespace {

using Part = PromptRowDelegate::Part;

// Answers to the delete alert besides those of WidgetProbe::addAlertAnswers(): clicks on its buttons.
constexpr int clickDelete = -1;
constexpr int clickCancel = -2;

// The library window over a store of five prompts "a" (oldest) to "e" (newest), "b" and "d"
// tagged "Work", and as many more tags as asked: the list in its place beside the sidebar, wired as the
// application wires it, at its smallest size when asked.
struct Fixture {
    // Members are built in declaration order: defaults needs the folder's path, and library and
    // settings need context, so these lines keep that order.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    TemporaryStore store;
    // A reference into the store's context, valid only as long as store lives, which is why store
    // is declared first.
    ModelContext& context = store.context();
    ToastManager toasts;
    LivePromptIndex library{context};
    std::unique_ptr<TestSettingsServices> settings;
    TagPtr work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
    PromptListView* list = nullptr;
    std::unique_ptr<ContentView> view;

    explicit Fixture(int promptCount = 5, int moreTags = 0, bool smallest = false) {
        context.insert(work);
        for (int i = 0; i < moreTags; ++i)
            context.insert(std::make_shared<Tag>(QStringLiteral("tag %1").arg(i, 2, 10, QLatin1Char('0')),
                                                 QStringLiteral("34C759")));
        for (int i = 0; i < promptCount; ++i) {
            // i = 0 gives "a" and i = 4 gives "e". Odd i, that is "b" and "d", carry the Work tag.
            const QString title(QChar(u'a' + i));
            auto prompt = std::make_shared<Prompt>(title, QStringLiteral("Body of %1 with {{name}}").arg(title),
                                                   i % 2 ? QList<TagPtr>{work} : QList<TagPtr>{});
            // Each prompt is one hour newer than the one before, from 09:00 for "a" to 13:00 for
            // "e". The list, newest first, therefore reads e, d, c, b, a, so row 1 is "d", row 2
            // "c", row 3 "b" and row 4 "a".
            prompt->setUpdatedAt(QDateTime(QDate(2024, 5, 1), QTime(9 + i, 0), QTimeZone::utc()));
            context.insert(prompt);
        }
        if (context.save())
            qFatal("the test store could not be saved");
        // Processed before the window is built, so the list shows the inserted prompts from its
        // first layout; headerAndRows counts five rows straight away.
        context.processPendingChanges();

        // Written before the settings services are built from these defaults.
        defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        settings = std::make_unique<TestSettingsServices>(defaults, context);
        list = new PromptListView(library, defaults, toasts);
        view = std::make_unique<ContentView>(context, defaults, toasts, settings->services(), list);
        // These connections only carry later changes, so the sidebar's current tag is pushed to
        // the list by hand just below.
        QObject::connect(view.get(), &ContentView::searchTextChanged, list, &PromptListView::setSearchText);
        QObject::connect(view.get(), &ContentView::selectedTagChanged, list, &PromptListView::setSelectedTagId);
        list->setSelectedTagId(view->selectedTagId());
        // Tests compare look() values, such as a star opacity of exactly 0.5, straight after a
        // hover, with no wait for an animation.
        list->list()->rowDelegate()->setAnimated(false);
        applyAppearance(view.get(), AppearanceMode::Dark);
        // The smallest size takes the larger of the size hint and the set minimum in each
        // direction.
        view->resize(smallest ? view->minimumSizeHint().expandedTo(view->minimumSize()) : QSize(1100, 700));
        view->show();
        view->activateWindow();
        // The tests press keys and read the focus: a window that is not active would make them pass
        // or fail for the wrong reason.
        if (!QTest::qWaitForWindowActive(view.get()))
            qFatal("the library did not become active");
    }

    // Tears the window down first, while the store, index, toasts and settings services it was
    // built over still exist.
    ~Fixture() { view.reset(); }

    PromptListViewModel& model() const { return list->viewModel(); }
    PromptRowsView* rows() const { return list->list(); }
    // An empty string stands for no selection, which is what the "" entries of keys_data expect.
    QString selectedTitle() const { return model().selection() ? model().selection()->title() : QString(); }
    QString titleAt(int row) const { return model().promptAt(row)->title(); }

    void focusList() const {
        rows()->setFocus();
        QTRY_VERIFY(rows()->hasFocus());
    }

    void focusSearch() const {
        view->searchField()->setFocus();
        QTRY_VERIFY(view->searchField()->hasFocus());
    }

    // A point of the row's card over the given part, found the way the pointer would find it.
    QPoint pointOf(int row, Part part) const {
        const QRect rect = rows()->visualRect(list->model()->index(row));
        // Scans the card's rectangle in 2-pixel steps, row by row from the top left, and returns
        // the first point whose hit test gives the part. A part narrower than 2 pixels could be
        // missed.
        for (int y = rect.top(); y <= rect.bottom(); y += 2) {
            for (int x = rect.left(); x <= rect.right(); x += 2) {
                if (rows()->partAt(QPoint(x, y)) == part)
                    return {x, y};
            }
        }
        // After the warning, (0, 0) is returned, so the following click or move lands on the
        // viewport's corner and the caller's own checks fail instead.
        qWarning("no such part in row %d", row);
        return {};
    }

    void click(int row, Part part) const {
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, pointOf(row, part));
    }

    void hover(int row, Part part) const { QTest::mouseMove(rows()->viewport(), pointOf(row, part)); }

    // Keys go where the keyboard focus is, as a person's typing does.
    static void press(int key) {
        QWidget* focus = QApplication::focusWidget();
        // A failed check here only leaves press(); the calling test goes on and fails on its own
        // checks.
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key));
    }

    void closeEditor() const {
        QTRY_VERIFY(list->editor());
        // Waits for the editor window to be active before rejecting it, so the rejection runs on a
        // shown sheet.
        QVERIFY(QTest::qWaitForWindowActive(list->editor()));
        list->editor()->reject();
        QTRY_VERIFY(!list->editor());
        // The offscreen platform hands the activation back to no window when a sheet is deleted on
        // closing; a window manager gives it to the sheet's parent.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }
};

// Where the keyboard is as a key is pressed.
enum class Place { List, SearchField, NewPromptButton, DeleteButton, CreatePromptButton };

// How often a widget came into sight: a screen reader speaks a notification each time it does.
class ShowCounter : public QObject {
public:
    // Counts every Show the widget receives, each later re-show included, so tests reset count to
    // 0 before waiting for the next one.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++count;
        // Returning false lets the widget handle its Show event as usual; the filter only watches.
        return false;
    }
};

} // namespace

class TestPromptListView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Installed once for the whole run, before any Fixture exists, so every window built later
        // has the Fusion style and both keyboard helpers.
        installFusionStyle();
        KeyboardContextMenu::install();
        KeyboardFocusInSight::install();
    }

    void headerAndRows() {
        Fixture fixture;
        QCOMPARE(fixture.list->model()->rowCount(), 5);
        // The newest prompt, "e", comes first.
        QCOMPARE(fixture.titleAt(0), QStringLiteral("e"));
        QVERIFY(fixture.list->emptyState()->isHidden());
        QCOMPARE(fixture.list->findChild<QLabel*>(QStringLiteral("promptListTitle"))->text(),
                 QStringLiteral("Prompts"));
        // No filter, no count.
        QVERIFY(fixture.list->countLabel()->isHidden());
        QCOMPARE(fixture.list->newPromptButton()->text(), QStringLiteral("New Prompt"));
        QCOMPARE(fixture.list->newPromptButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(fixture.list->deleteButton()->text(), QStringLiteral("Delete"));
        QCOMPARE(fixture.list->deleteButton()->toolTip(), QStringLiteral("Delete Selected Prompt"));
        QVERIFY(!fixture.list->deleteButton()->isEnabled());
        // Every card is at least 80 tall.
        QVERIFY(fixture.rows()->visualRect(fixture.list->model()->index(0)).height() >=
                PromptRowDelegate::minimumCardHeight + PromptRowDelegate::cardGap);

        // With the Work tag only "b" and "d" pass, hence "2 prompts".
        fixture.list->setSelectedTagId(fixture.work->id());
        QCOMPARE(fixture.list->countLabel()->text(), QStringLiteral("2 prompts"));
        QVERIFY(fixture.list->countLabel()->isVisibleTo(fixture.list));
        // With the leading, trailing and upper-case characters, "  of D " still matches only d's
        // body within the Work tag. Appending "zzz" then matches nothing, which hides the count
        // and shows the empty state.
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("  of D "));
        QCOMPARE(fixture.list->countLabel()->text(), QStringLiteral("1 prompt"));
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("zzz"));
        QVERIFY(fixture.list->countLabel()->isHidden());
        QVERIFY(fixture.list->emptyState()->isVisibleTo(fixture.list));
    }

    // Each row gives where the keyboard is, whether card 0 ("e") is clicked first, the key, and
    // then the expected result: an editor open or not, the selected title ("" for none) and
    // whether the delete alert is up.
    void keys_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("alert");

        const Place list = Place::List;
        const Place search = Place::SearchField;
        const Place newPrompt = Place::NewPromptButton;
        // A new prompt opens with the selection cleared, hence the empty title.
        QTest::newRow("p: a new prompt") << list << true << int(Qt::Key_P) << true << "" << false;
        QTest::newRow("p typed in the search field") << search << true << int(Qt::Key_P) << false << "e" << false;
        QTest::newRow("e: edit the selection") << list << true << int(Qt::Key_E) << true << "e" << false;
        QTest::newRow("e without a selection") << list << false << int(Qt::Key_E) << false << "" << false;
        QTest::newRow("Return: edit the selection") << list << true << int(Qt::Key_Return) << true << "e" << false;
        QTest::newRow("Return in the search field") << search << true << int(Qt::Key_Return) << false << "e" << false;
        // Down with nothing selected selects the first card, "e". Down from "e" moves to "d", and
        // Up on the first card stays on it.
        QTest::newRow("Down from no selection") << list << false << int(Qt::Key_Down) << false << "e" << false;
        QTest::newRow("Down") << list << true << int(Qt::Key_Down) << false << "d" << false;
        QTest::newRow("Down in the search field") << search << false << int(Qt::Key_Down) << false << "" << false;
        QTest::newRow("Up on the first row") << list << true << int(Qt::Key_Up) << false << "e" << false;
        // Backspace and Delete only raise the alert, so the selection stays "e" until it is
        // answered.
        QTest::newRow("Backspace: delete") << list << true << int(Qt::Key_Backspace) << false << "e" << true;
        QTest::newRow("Delete: delete") << list << true << int(Qt::Key_Delete) << false << "e" << true;
        QTest::newRow("Backspace in the search field")
            << search << true << int(Qt::Key_Backspace) << false << "e" << false;
        // The header's buttons leave the column's keys to the column, Space excepted.
        QTest::newRow("New Prompt: p") << newPrompt << false << int(Qt::Key_P) << true << "" << false;
        QTest::newRow("New Prompt: e") << newPrompt << true << int(Qt::Key_E) << true << "e" << false;
        QTest::newRow("New Prompt: Return") << newPrompt << true << int(Qt::Key_Return) << true << "e" << false;
        QTest::newRow("New Prompt: Down from no selection")
            << newPrompt << false << int(Qt::Key_Down) << false << "e" << false;
        QTest::newRow("New Prompt: Up from no selection")
            << newPrompt << false << int(Qt::Key_Up) << false << "e" << false;
        QTest::newRow("New Prompt: Down") << newPrompt << true << int(Qt::Key_Down) << false << "d" << false;
        QTest::newRow("New Prompt: Space presses it") << newPrompt << true << int(Qt::Key_Space) << true << "" << false;
        QTest::newRow("Delete button: Down")
            << Place::DeleteButton << true << int(Qt::Key_Down) << false << "d" << false;
        // The empty state's button, over a search that hides the chosen prompt: the arrows change nothing
        // and leave the keyboard on it; Space and Return press it.
        const Place create = Place::CreatePromptButton;
        QTest::newRow("Create a Prompt: Down") << create << true << int(Qt::Key_Down) << false << "e" << false;
        QTest::newRow("Create a Prompt: Up") << create << true << int(Qt::Key_Up) << false << "e" << false;
        QTest::newRow("Create a Prompt: Space") << create << true << int(Qt::Key_Space) << true << "" << false;
        QTest::newRow("Create a Prompt: Return") << create << true << int(Qt::Key_Return) << true << "" << false;
        QTest::newRow("Create a Prompt: Enter") << create << true << int(Qt::Key_Enter) << true << "" << false;
    }

    void keys() {
        QFETCH(Place, place);
        QFETCH(bool, selectFirst);
        QFETCH(int, key);
        QFETCH(bool, editor);
        QFETCH(QString, selection);
        QFETCH(bool, alert);
        Fixture fixture;
        // Clicking card 0 selects "e" and also moves the focus into the list; the switch below
        // then puts the focus where the row asks.
        if (selectFirst)
            fixture.click(0, Part::Card);
        switch (place) {
        case Place::List:
            fixture.focusList();
            break;
        case Place::SearchField:
            fixture.focusSearch();
            break;
        case Place::NewPromptButton:
        case Place::DeleteButton: {
            QPushButton* button =
                place == Place::NewPromptButton ? fixture.list->newPromptButton() : fixture.list->deleteButton();
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());
            break;
        }
        case Place::CreatePromptButton:
            // "zzz" hides every prompt, so the empty state and its button show in place of the
            // cards.
            QTest::keyClicks(fixture.view->searchField(), QStringLiteral("zzz"));
            QTRY_VERIFY(fixture.list->emptyState()->isVisible());
            fixture.list->emptyState()->createButton()->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(fixture.list->emptyState()->createButton()->hasFocus());
            break;
        }
        Fixture::press(key);

        QCOMPARE(fixture.list->editor() != nullptr, editor);
        QCOMPARE(fixture.selectedTitle(), selection);
        QCOMPARE(fixture.list->deleteAlert() != nullptr, alert);
        // Whenever an editor opened, it must edit the selected prompt, or no prompt when the
        // selection was cleared.
        if (editor)
            QCOMPARE(fixture.model().editorPrompt(), fixture.model().selection());
        if (place == Place::SearchField && key == Qt::Key_P)
            QCOMPARE(fixture.view->searchField()->text(), QStringLiteral("p"));
        // An arrow from anywhere in the column leaves the keyboard on the list, by the chosen card; over the
        // empty state it stays where it is.
        if (place == Place::CreatePromptButton && (key == Qt::Key_Up || key == Qt::Key_Down))
            QCOMPARE(QApplication::focusWidget(), fixture.list->emptyState()->createButton());
        else if (place != Place::SearchField && (key == Qt::Key_Up || key == Qt::Key_Down))
            QVERIFY(fixture.rows()->hasFocus());
    }

    void emptyLibrary() {
        // No prompts at all: keys on the empty list select nothing and open nothing.
        Fixture fixture(0);
        QVERIFY(fixture.list->emptyState()->isVisibleTo(fixture.list));
        QVERIFY(fixture.list->countLabel()->isHidden());
        fixture.focusList();
        for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_E})
            Fixture::press(key);
        QVERIFY(!fixture.model().selection());
        QVERIFY(!fixture.list->editor());
        // The empty state's button opens an editor for a new prompt, so no prompt is being edited.
        QTest::mouseClick(fixture.list->emptyState()->createButton(), Qt::LeftButton);
        QVERIFY(fixture.list->editor());
        QVERIFY(!fixture.model().editorPrompt());
        fixture.closeEditor();
    }

    void clicksSelectAndEdit() {
        Fixture fixture;
        // Row 2 is "c" in the newest-first order.
        fixture.click(2, Part::Card);
        QCOMPARE(fixture.selectedTitle(), QStringLiteral("c"));
        QVERIFY(fixture.list->model()->index(2).data(PromptListModel::SelectedRole).toBool());
        QVERIFY(fixture.list->deleteButton()->isEnabled());
        QVERIFY(fixture.rows()->hasFocus());

        // Row 3 is "b". The double click both selects it and opens it in the editor.
        QTest::mouseDClick(fixture.rows()->viewport(), Qt::LeftButton, {}, fixture.pointOf(3, Part::Card));
        QCOMPARE(fixture.selectedTitle(), QStringLiteral("b"));
        QVERIFY(fixture.list->editor());
        QCOMPARE(fixture.model().editorPrompt()->title(), QStringLiteral("b"));

        // Closing the editor, saved or not, tells of pending changes and builds the rows anew.
        QSignalSpy rebuilt(&fixture.model(), &PromptListViewModel::rowsChanged);
        fixture.closeEditor();
        QCOMPARE(rebuilt.size(), 1);

        // The Edit button of a hovered card.
        fixture.hover(4, Part::Card);
        fixture.click(4, Part::Edit);
        QCOMPARE(fixture.model().editorPrompt()->title(), QStringLiteral("a"));
        QCOMPARE(fixture.selectedTitle(), QStringLiteral("a"));
        fixture.closeEditor();

        // Ctrl+N from anywhere in the window, the search field too.
        fixture.focusSearch();
        // Sent to the search field itself, so the shortcut must reach the list while typing has
        // the focus; the new prompt clears the selection, and closing the editor does not restore
        // it.
        QTest::keyClick(fixture.view->searchField(), Qt::Key_N, Qt::ControlModifier);
        // At once, so the keys typed straight after go to the editor.
        QVERIFY(fixture.list->editor());
        QVERIFY(!fixture.model().selection());
        fixture.closeEditor();
        QVERIFY(!fixture.model().selection());
    }

    void hoverShowsTheButtonsAndTheirToolTips() {
        Fixture fixture;
        PromptRowDelegate* delegate = fixture.rows()->rowDelegate();
        const QModelIndex first = fixture.list->model()->index(0);
        // Before any hover, card 0 ("e"), unselected, shows no buttons.
        QVERIFY(!delegate->look(first).showsActions);
        fixture.hover(0, Part::Card);
        QCOMPARE(delegate->hoveredId(), first.data(PromptListModel::IdRole).toUuid());
        QVERIFY(delegate->look(first).showsActions);
        // Over the card, the star shows at half opacity; over the star itself, at full opacity.
        QCOMPARE(delegate->look(first).starOpacity, 0.5);
        QCOMPARE(delegate->toolTip(first, Part::Edit), QStringLiteral("Edit"));
        QCOMPARE(delegate->toolTip(first, Part::Copy), QStringLiteral("Copy prompt body"));
        fixture.hover(0, Part::Star);
        QVERIFY(delegate->isStarHovered());
        QCOMPARE(delegate->look(first).starOpacity, 1.0);
        QCOMPARE(delegate->toolTip(first, Part::Star), QStringLiteral("Pin prompt to top"));

        // Leaving the list: no card is hovered, and a card that is only selected keeps its buttons.
        fixture.click(1, Part::Card);
        // Sent by hand, because moving the test pointer leaves no real leave event behind.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(fixture.rows()->viewport(), &leave);
        QVERIFY(delegate->hoveredId().isNull());
        QVERIFY(!delegate->look(first).showsActions);
        QVERIFY(delegate->look(fixture.list->model()->index(1)).showsActions);
    }

    // On X11 no leave reaches the list while a context menu is open: a card the pointer left meanwhile loses
    // its hover and its buttons once the menu has closed.
    void hoverEndsWhenThePointerLeftDuringAContextMenu() {
        Fixture fixture;
        PromptRowDelegate* delegate = fixture.rows()->rowDelegate();
        QWidget* viewport = fixture.rows()->viewport();
        const QPoint point = fixture.pointOf(2, Part::Card);
        // The pointer over the card, told to the list alone: no leave will follow.
        viewport->setAttribute(Qt::WA_UnderMouse);
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QVERIFY(!delegate->hoveredId().isNull());
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The pointer goes 100 pixels past the window's bottom right corner while the menu is
        // open, so when the menu closes the list has to notice by itself that the card is no
        // longer under it.
        QCursor::setPos(fixture.list->window()->geometry().bottomRight() + QPoint(100, 100));
        menu->close();
        QTRY_VERIFY(delegate->hoveredId().isNull());
        QVERIFY(!delegate->look(fixture.list->model()->index(2)).showsActions);
    }

    void copyButtonCopiesTheBodyAndShowsCopied() {
        Fixture fixture;
        // A known text beforehand makes the clipboard check prove that the Copy button wrote to
        // it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        fixture.hover(1, Part::Card);
        fixture.click(1, Part::Copy);
        // Row 1 is "d", so its body is copied.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Body of d with {{name}}"));
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Copied to clipboard"));
        const QModelIndex row = fixture.list->model()->index(1);
        QVERIFY(row.data(PromptListModel::CopiedRole).toBool());
        QCOMPARE(fixture.rows()->rowDelegate()->toolTip(row, Part::Copy), QStringLiteral("Copied"));
        QCOMPARE(fixture.rows()->rowDelegate()->look(row).copySymbol, QStringLiteral("checkmark.circle.fill"));
        // The Copy button neither selects the card nor changes the record.
        QVERIFY(!fixture.model().selection());
        QVERIFY(!fixture.context.hasChanges());
        // The copied mark must clear by itself within 2.5 seconds, bringing back the button's
        // usual tool tip.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.list->model()->index(1).data(PromptListModel::CopiedRole).toBool(), 2500);
        QCOMPARE(fixture.rows()->rowDelegate()->toolTip(fixture.list->model()->index(1), Part::Copy),
                 QStringLiteral("Copy prompt body"));
    }

    void starPinsToTheTop() {
        Fixture fixture;
        // Row 3 is "b". Pinning moves it above the newer "e" without selecting it; unpinning it
        // from row 0 puts "e" back on top.
        fixture.click(3, Part::Star);
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Pinned"));
        QTRY_COMPARE(fixture.titleAt(0), QStringLiteral("b"));
        QVERIFY(fixture.list->model()->index(0).data(PromptListModel::PinnedRole).toBool());
        QCOMPARE(fixture.rows()->rowDelegate()->look(fixture.list->model()->index(0)).starSymbol,
                 QStringLiteral("star.fill"));
        QVERIFY(!fixture.model().selection());

        fixture.click(0, Part::Star);
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Unpinned"));
        QTRY_COMPARE(fixture.titleAt(0), QStringLiteral("e"));
    }

    void contextMenu() {
        Fixture fixture;
        // QTest's mouse click sends no context-menu event, so after the right click one is sent to
        // the viewport by hand at the same point of card 2 ("c").
        QTest::mouseClick(fixture.rows()->viewport(), Qt::RightButton, {}, fixture.pointOf(2, Part::Card));
        QContextMenuEvent event(QContextMenuEvent::Mouse, fixture.pointOf(2, Part::Card),
                                fixture.rows()->viewport()->mapToGlobal(fixture.pointOf(2, Part::Card)));
        QApplication::sendEvent(fixture.rows()->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Edit", "Pin to Top", "|", "Delete"}));
        // Pinning "c" from the menu moves it to row 0.
        menu->findChild<QAction*>(QStringLiteral("pinAction"))->trigger();
        menu->close();
        QCOMPARE(fixture.toasts.message(), QStringLiteral("Pinned"));
        QTRY_COMPARE(fixture.titleAt(0), QStringLiteral("c"));

        // Called directly, the menu is not shown, and the unique_ptr deletes it at the end of the
        // test. Row 0 is the pinned "c", so its pin item offers to unpin.
        std::unique_ptr<QMenu> pinned(fixture.list->createContextMenu(0));
        QAction* unpin = pinned->findChild<QAction*>(QStringLiteral("pinAction"));
        QCOMPARE(unpin->text(), QStringLiteral("Unpin from Top"));
        QCOMPARE(unpin->property("symbolName").toString(), QStringLiteral("star.slash"));
        pinned->findChild<QAction*>(QStringLiteral("editAction"))->trigger();
        QCOMPARE(fixture.model().editorPrompt()->title(), QStringLiteral("c"));
        fixture.closeEditor();
        // With "c" pinned the order is c, e, d, b, a, so row 1 is "e" and it becomes the pending
        // deletion.
        fixture.list->createContextMenu(1)->findChild<QAction*>(QStringLiteral("deleteAction"))->trigger();
        QTRY_VERIFY(fixture.list->deleteAlert());
        QCOMPARE(fixture.model().pendingDeletion()->title(), QStringLiteral("e"));
    }

    // The Menu key and Shift+F10 open the selected card's menu over it, wherever the pointer is, from the
    // cards or a button of the list's header, with its first item active; with no card selected nothing opens.
    void keyboardOpensTheSelectedCardsMenu_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fromHeader");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Menu key") << "Menu" << false << true;
        QTest::newRow("Shift+F10") << "Shift+F10" << false << true;
        QTest::newRow("Shift+F10 on New Prompt") << "Shift+F10" << true << true;
        QTest::newRow("F10 alone") << "F10" << false << false;
    }

    void keyboardOpensTheSelectedCardsMenu() {
        QFETCH(QString, key);
        QFETCH(bool, fromHeader);
        QFETCH(bool, opens);
        Fixture fixture;
        const auto focus = [&] {
            if (fromHeader) {
                fixture.list->newPromptButton()->setFocus();
                QTRY_VERIFY(fixture.list->newPromptButton()->hasFocus());
            } else {
                fixture.focusList();
            }
        };
        focus();
        // Pressed before any card is selected: with no selection, no menu may open for any of the
        // keys.
        WidgetProbe::pressMenuKey(fixture.rows(), key);
        QVERIFY(!QApplication::activePopupWidget());

        fixture.click(2, Part::Card);
        QCOMPARE(fixture.selectedTitle(), QStringLiteral("c"));
        focus();
        WidgetProbe::pressMenuKey(fixture.rows(), key);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu != nullptr, opens);
        if (!menu)
            return;
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Edit", "Pin to Top", "|", "Delete"}));
        const QRect card = fixture.rows()->visualRect(fixture.list->model()->index(2));
        // The menu's global geometry must overlap card 2's rectangle mapped to global coordinates,
        // showing it opened over the card rather than at the pointer.
        QVERIFY(
            menu->geometry().intersects(QRect(fixture.rows()->viewport()->mapToGlobal(card.topLeft()), card.size())));
        QTRY_VERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Edit"));
        // Return triggers the active first item, Edit, which opens "c" in the editor.
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(fixture.model().editorPrompt()->title(), QStringLiteral("c"));
        fixture.closeEditor();
    }

    // A screen reader reads the cards as a list, each named by its title and described by its pin, tags
    // and first line, with no action that does nothing; the selected card is selected and focused.
    void screenReaderReadsTheCards() {
        Fixture fixture;
        // Pinning row 1 ("d") gives the order d, e, c, b, a. "d" carries both the pin and the Work
        // tag, while "e" has neither, so its description is its body alone.
        fixture.click(1, Part::Star);
        QTRY_COMPARE(fixture.titleAt(0), QStringLiteral("d"));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(fixture.rows());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Prompts"));
        QCOMPARE(list->childCount(), 5);
        QAccessibleInterface* pinned = list->child(0);
        QCOMPARE(pinned->role(), QAccessible::ListItem);
        QCOMPARE(pinned->text(QAccessible::Name), QStringLiteral("d"));
        QCOMPARE(pinned->text(QAccessible::Description), QStringLiteral("Pinned. Tags: Work. Body of d with {{name}}"));
        QCOMPARE(list->child(1)->text(QAccessible::Description), QStringLiteral("Body of e with {{name}}"));
        QVERIFY(!pinned->actionInterface());
        QVERIFY(!pinned->state().selected && !pinned->state().focused);

        fixture.focusList();
        // The first Down selects the first card, "d", from no selection. The second moves to "e",
        // and "d" must then lose both states.
        Fixture::press(Qt::Key_Down);
        QVERIFY(pinned->state().selected && pinned->state().focused);
        Fixture::press(Qt::Key_Down);
        QVERIFY(list->child(1)->state().selected && list->child(1)->state().focused);
        QVERIFY(!pinned->state().selected && !pinned->state().focused);
    }

    // Only the Delete button deletes: Cancel, Return, Escape and closing the alert as a window manager
    // does all leave the prompt.
    void deleteAlert_data() {
        // addAlertAnswers() fills the "key" column with its own answers; the two rows below add
        // clicks on the alert's buttons.
        WidgetProbe::addAlertAnswers();
        QTest::newRow("confirmed") << clickDelete;
        QTest::newRow("cancelled") << clickCancel;
    }

    void deleteAlert() {
        QFETCH(int, key);
        const bool confirm = key == clickDelete;
        Fixture fixture;
        // Row 1 is "d", the prompt the alert is about.
        fixture.click(1, Part::Card);
        fixture.focusList();
        Fixture::press(Qt::Key_Backspace);
        QPointer<QMessageBox> alert = fixture.list->deleteAlert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Delete Prompt?"));
        QCOMPARE(alert->informativeText(), QStringLiteral("This action cannot be undone."));
        auto* confirmButton = alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"));
        auto* cancelButton = alert->findChild<QPushButton*>(QStringLiteral("cancelDeleteButton"));
        QCOMPARE(confirmButton->text(), QStringLiteral("Delete"));
        QCOMPARE(alert->buttonRole(confirmButton), QMessageBox::DestructiveRole);
        QCOMPARE(cancelButton->text(), QStringLiteral("Cancel"));

        // The two click rows press a button; every other row answers the alert through
        // WidgetProbe.
        if (key == clickDelete || key == clickCancel)
            QTest::mouseClick(confirm ? confirmButton : cancelButton, Qt::LeftButton);
        else
            QVERIFY(WidgetProbe::answerAlert(alert, key));
        QTRY_VERIFY(!alert);
        QVERIFY(!fixture.model().isShowingDeleteAlert());
        // The store file itself is counted, so a confirmed deletion must reach disk, leaving 4 of
        // the 5 prompts. A deletion also clears the selection and disables the header's Delete
        // button.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), confirm ? 4 : 5);
        QCOMPARE(fixture.selectedTitle(), confirm ? QString() : QStringLiteral("d"));
        QTRY_COMPARE(fixture.list->model()->rowCount(), confirm ? 4 : 5);
        QCOMPARE(fixture.list->deleteButton()->isEnabled(), !confirm);
    }

    void hoverFollowsThePointerWhenAPinMovesTheCard() {
        Fixture fixture;
        PromptRowDelegate* delegate = fixture.rows()->rowDelegate();
        // Row 3 is "b". After pinning it moves to row 0, and "c" slides into row 3 under the still
        // pointer.
        const QUuid pinned = fixture.list->model()->index(3).data(PromptListModel::IdRole).toUuid();
        fixture.hover(3, Part::Star);
        QCOMPARE(delegate->hoveredId(), pinned);
        fixture.click(3, Part::Star);
        QTRY_COMPARE(fixture.titleAt(0), QStringLiteral("b"));
        // The pointer has not moved: the card now under it is the hovered one, the pinned card is not.
        QTRY_COMPARE(delegate->hoveredId(), fixture.list->model()->index(3).data(PromptListModel::IdRole).toUuid());
        QVERIFY(!delegate->look(fixture.list->model()->index(0)).showsActions);
        QVERIFY(delegate->look(fixture.list->model()->index(3)).showsActions);
    }

    void headerKeepsItsHeightWhenTheCountShows() {
        Fixture fixture;
        auto* header = fixture.list->findChild<QWidget*>(QStringLiteral("promptListHeader"));
        auto* count = fixture.list->findChild<QLabel*>(QStringLiteral("promptCount"));
        QVERIFY(header && count);
        QVERIFY(!count->isVisible());
        // Height and the rows' position are taken while the count is hidden, then compared once
        // "of b" makes it show "1 prompt".
        const int height = header->height();
        const QPoint rowsAt = fixture.rows()->mapTo(fixture.list, QPoint());
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("of b"));
        QTRY_VERIFY(count->isVisible());
        QCOMPARE(count->text(), QStringLiteral("1 prompt"));
        // Lets any layout pass that the label's showing queued run before measuring again.
        QApplication::processEvents();
        QCOMPARE(header->height(), height);
        QCOMPARE(fixture.rows()->mapTo(fixture.list, QPoint()), rowsAt);
    }

    // A search or a tag that changes what the list shows is told to a screen reader as the number of
    // prompts once the typing pauses, a number once however long the typing goes on; what takes the
    // list's place when none passes is told as the eye finds it. A change of the library is no news.
    void aNewFilterIsToldAsTheNumberOfPrompts() {
        Fixture fixture;
        SpokenNotification* news = fixture.list->countNews();
        ShowCounter told(news);
        const auto toldOnce = [&](const QString& text) {
            // Waits for exactly one showing of the notification and checks what it spoke.
            QTRY_COMPARE(told.count, 1);
            QCOMPARE(news->accessibleName(), text);
            QVERIFY(news->isVisible());
        };
        QVERIFY(news->isHidden());

        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("of b"));
        // Checked straight after the keys, before the event loop runs, to prove nothing is told
        // while typing may still go on.
        QCOMPARE(told.count, 0); // the next key may follow
        toldOnce(QStringLiteral("1 prompt"));
        // "of b w" still matches only b, and after a second's wait nothing more has been told.
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral(" w"));
        QTest::qWait(1000);
        QCOMPARE(told.count, 1);
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("zzz"));
        // Reset after the keys so only the showing caused by the empty result is counted.
        told.count = 0;
        toldOnce(QStringLiteral("No prompts yet"));

        // Clearing the search and picking Work changes the filter again, so "2 prompts" is told
        // afresh.
        fixture.view->searchField()->clear();
        fixture.list->setSelectedTagId(fixture.work->id());
        told.count = 0;
        toldOnce(QStringLiteral("2 prompts"));

        // Renaming a prompt changes the library, not the filter. The notification hides and
        // nothing is told within a second.
        fixture.model().promptAt(0)->setTitle(QStringLiteral("renamed"));
        fixture.context.processPendingChanges();
        QTRY_VERIFY(news->isHidden());
        QTest::qWait(1000);
        QCOMPARE(told.count, 1);
    }

    // A window closed while the typing had a number left to tell tells nothing, then or later; shown again,
    // the same number is told as new.
    void aNumberLeftToTellGoesWithTheWindow() {
        Fixture fixture;
        SpokenNotification* news = fixture.list->countNews();
        ShowCounter told(news);
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("of b"));
        // Hidden right after the keys, while a count is still waiting to be told.
        fixture.view->hide();
        QTest::qWait(1000);
        QCOMPARE(told.count, 0);
        QVERIFY(news->isHidden());

        fixture.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.view.get()));
        // Cleared and retyped after showing again, so the count is told as new even though it is
        // the same "1 prompt".
        fixture.view->searchField()->clear();
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("of b"));
        QTRY_COMPARE(told.count, 1);
        QCOMPARE(news->accessibleName(), QStringLiteral("1 prompt"));
    }

    // Tab goes round the library window as it is read: the sidebar, then the list's header above its cards;
    // each stop shows whole as the keyboard lands on it, also below a sidebar longer than the window.
    void tabFollowsTheScreen_data() {
        QTest::addColumn<int>("promptCount");
        QTest::addColumn<int>("moreTags");
        QTest::addColumn<bool>("smallest");
        QTest::newRow("prompts") << 5 << 0 << false;
        QTest::newRow("empty library") << 0 << 0 << false;
        // Forty tags at the window's smallest size make the sidebar longer than the window, so
        // some tab stops must be scrolled into sight.
        QTest::newRow("40 tags, smallest window") << 5 << 40 << true;
    }

    void tabFollowsTheScreen() {
        QFETCH(int, promptCount);
        QFETCH(int, moreTags);
        QFETCH(bool, smallest);
        Fixture fixture(promptCount, moreTags, smallest);
        fixture.focusSearch();
        // Each helper returns a description of every problem it finds; an empty list passes, and a
        // failure message joins the descriptions.
        const QStringList slips = WidgetProbe::tabStepsAgainstReading();
        QVERIFY2(slips.isEmpty(), qPrintable(slips.join(QStringLiteral("; "))));
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    // Tab into the list brings the selected card, the keyboard's place, into sight, however far the list was
    // scrolled from it.
    void tabIntoTheListShowsTheSelectedCard() {
        // Forty prompts, more than the 700-pixel window shows at once.
        Fixture fixture(40);
        fixture.focusList();
        // The first Down selects row 0 and the next 29 move to row 29.
        for (int step = 0; step < 30; ++step)
            Fixture::press(Qt::Key_Down);
        const QModelIndex selected =
            fixture.list->model()->index(fixture.model().rowOf(fixture.model().selection()->id()));
        QCOMPARE(selected.row(), 29);
        // Scrolling to the top puts card 29 outside the viewport before the keyboard comes back to
        // the list.
        fixture.rows()->verticalScrollBar()->setValue(0);
        QVERIFY(!fixture.rows()->viewport()->rect().intersects(fixture.rows()->visualRect(selected)));
        fixture.list->deleteButton()->setFocus(Qt::OtherFocusReason);
        // Tab from the Delete button lands on the list, which must then scroll card 29 fully into
        // the viewport.
        QTest::keyClick(fixture.list->deleteButton(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.rows()->hasFocus());
        QTRY_VERIFY(fixture.rows()->viewport()->rect().contains(fixture.rows()->visualRect(selected)));
    }

    void headerDeleteAsksForAHiddenSelection() {
        Fixture fixture;
        // "e" is selected, then the search "of b" leaves only "b" visible. The header's Delete
        // button still acts on the hidden "e".
        fixture.click(0, Part::Card);
        QTest::keyClicks(fixture.view->searchField(), QStringLiteral("of b"));
        QCOMPARE(fixture.list->model()->rowCount(), 1);
        QVERIFY(fixture.list->deleteButton()->isEnabled());
        QTest::mouseClick(fixture.list->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(fixture.list->deleteAlert());
        QCOMPARE(fixture.model().pendingDeletion()->title(), QStringLiteral("e"));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPromptListView)
#include "test_prompt_list_view.moc"
