/*
 * Tests a sidebar list that shows a "Filters" title, an "All Prompts" row, a "Tags" title, one row
 * per tag and a final new-tag button. Each test builds a Fixture: a temporary store with three
 * tags (two both named "Work") and one prompt tagged with the first "Work", saved before the list
 * is built from the store's context. The tests drive the list with clicks, keys and context menus,
 * then read it back through rowTexts, selectedTagId, itemForId and the delete alert the list
 * holds. Context menus are read as the application's active popup, so a menu must be open before
 * anything can be checked on it.
 */
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/library/AllPromptsId.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "ui/accessibility/KeyboardContextMenu.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/library/SidebarTagsSection.h"
#include "ui/library/TagRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

// QSignalSpy can only store a TagPtr argument, and value<TagPtr>() can only read it back, once the
// type is declared here and registered with qRegisterMetaType in the tests that spy on tag
// signals.
Q_DECLARE_METATYPE(TagPtr)

namespace {

using Kind = SidebarTagsSection::RowKind;

// Only inserts the tag into the context and does not save; a list that already exists sees the tag
// once processPendingChanges runs.
TagPtr addTag(ModelContext& context, const QString& name, const QString& color = QStringLiteral("7C5CFC")) {
    auto tag = std::make_shared<Tag>(name, color);
    context.insert(tag);
    return tag;
}

// The list as the user reads it: section titles, "All Prompts", tag names and the button.
QStringList rowTexts(const SidebarTagsSection& list) {
    // The kind stored under kindRole decides which widget holds a row's text, so a new row kind
    // needs its own case here or the row adds no text.
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        QWidget* widget = list.itemWidget(item);
        switch (Kind(item->data(SidebarTagsSection::kindRole).toInt())) {
        case Kind::SectionHeader:
            // A section title's row widget is itself the label, and the brackets tell titles apart
            // from tag names in the expected lists.
            texts.append(QStringLiteral("[") + qobject_cast<QLabel*>(widget)->text() + QStringLiteral("]"));
            break;
        case Kind::AllPrompts:
            texts.append(widget->findChild<QLabel*>()->text());
            break;
        case Kind::Tag:
            // A tag row's name is read from the label with object name "tagName", not from the
            // row's first label.
            texts.append(widget->findChild<QLabel*>(QStringLiteral("tagName"))->text());
            break;
        case Kind::NewTag:
            texts.append(widget->findChild<QAbstractButton*>()->text());
            break;
        }
    }
    return texts;
}

// Members are initialised in declaration order, so store must come before context and context
// before the tags that addTag inserts into it. work gets its own colour, and work2 shares its name
// to show that tags with the same name keep separate rows.
struct Fixture {
    TemporaryStore store;
    ModelContext& context = store.context();
    TagPtr work = addTag(context, QStringLiteral("Work"), QStringLiteral("2BB673"));
    TagPtr ideas = addTag(context, QStringLiteral("ideas"));
    TagPtr work2 = addTag(context, QStringLiteral("Work"));
    PromptPtr prompt = std::make_shared<Prompt>(QStringLiteral("Plan"), QStringLiteral("body"), QList<TagPtr>{work});
    std::unique_ptr<SidebarTagsSection> list;

    // Saving before the list exists gives every test a store with no pending changes, which
    // cancelKeepsTheTag and deleteAlertLeavesTheTagUnlessDeleteIsPressed rely on. A constructor
    // cannot use QVERIFY, so a failed save stops the run with qFatal.
    Fixture() {
        context.insert(prompt);
        if (context.save())
            qFatal("the test store could not be saved");
        list = std::make_unique<SidebarTagsSection>(context);
        list->resize(320, 500);
    }

    // Keyboard input and popups need an active window, so callers must check the result; the first
    // show is also what selects "All Prompts".
    [[nodiscard]] bool show() {
        list->show();
        list->activateWindow();
        return QTest::qWaitForWindowActive(list.get());
    }

    // The rectangle is in viewport coordinates, which is what clicks on the viewport and
    // customContextMenuRequested take.
    QRect rowRect(const TagPtr& tag) const { return list->visualItemRect(list->itemForId(tag->id())); }

    // Opens the tag's context menu as a right click does and chooses the item.
    void choose(const TagPtr& tag, const char* actionName) {
        // Emitting the signal runs the list's menu handler at the row's centre the way a right
        // click would, without moving the pointer or changing the selection.
        Q_EMIT list->customContextMenuRequested(rowRect(tag).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        // The menu must hold exactly Edit then Delete; on failure QVERIFY and QCOMPARE return from
        // this helper only, and the test's failure is still recorded.
        QCOMPARE(texts, (QStringList{"Edit", "Delete"}));
        // Actions are found by object name, so callers pass "editAction" or "deleteAction".
        menu->findChild<QAction*>(QString::fromLatin1(actionName))->trigger();
        menu->close();
    }
};

} // namespace

class TestSidebarTagsSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests, so every Fixture's list is built under the same style and
    // keyboard context-menu handling.
    void initTestCase() {
        installFusionStyle();
        KeyboardContextMenu::install();
    }

    // Titles come first, then tags by name with case ignored: "ideas" sorts before "Work", and
    // both "Work" tags stay.
    void showsFiltersThenTagsInNameOrder() {
        Fixture fixture;
        QVERIFY(fixture.show());
        QCOMPARE(rowTexts(*fixture.list),
                 (QStringList{"[Filters]", "All Prompts", "[Tags]", "ideas", "Work", "Work", "New Tag"}));
        auto* allPrompts = fixture.list->itemForId(allPromptsId);
        QVERIFY(allPrompts);
        QCOMPARE(allPrompts->data(Qt::UserRole).toUuid(), allPromptsId);
        // The "All Prompts" row's first child widget carries the symbol name it shows.
        QCOMPARE(fixture.list->itemWidget(allPrompts)->findChild<QWidget*>()->property("symbolName").toString(),
                 QStringLiteral("tray.fill"));

        // A tag added or renamed takes its place once the store tells of it.
        fixture.ideas->update(QStringLiteral("Zeal"), fixture.ideas->colorHex());
        // After renaming "ideas" to "Zeal" and adding "Home", the list shows neither change until
        // processPendingChanges runs; "Zeal" then moves to the end of the tags.
        addTag(fixture.context, QStringLiteral("Home"));
        fixture.context.processPendingChanges();
        QCOMPARE(rowTexts(*fixture.list),
                 (QStringList{"[Filters]", "All Prompts", "[Tags]", "Home", "Work", "Work", "Zeal", "New Tag"}));
    }

    // Digits compare as numbers and case is ignored: "tag 1", "Tag 2", "Tag 10", where a plain
    // string comparison would put "Tag 10" before "Tag 2". The list is never shown, so its rows
    // exist as soon as it is built.
    void tagNamesAreInTheirNaturalOrder() {
        TemporaryStore store;
        for (const char* name : {"Tag 10", "tag 1", "Tag 2", "alpha"})
            addTag(store.context(), QString::fromLatin1(name));
        SidebarTagsSection list(store.context());
        QCOMPARE(rowTexts(list),
                 (QStringList{"[Filters]", "All Prompts", "[Tags]", "alpha", "tag 1", "Tag 2", "Tag 10", "New Tag"}));
    }

    void arrowKeysStepOverTheSectionTitles() {
        Fixture fixture;
        QVERIFY(fixture.show());
        fixture.list->setFocus();
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));

        // Rows: [Filters], All Prompts, [Tags], ideas, Work, Work, New Tag.
        QTest::keyClick(fixture.list.get(), Qt::Key_Down);
        // Down from "All Prompts" skips the "[Tags]" title and lands on "ideas".
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.ideas->id()));
        QTest::keyClick(fixture.list.get(), Qt::Key_Up);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));
        // Nothing to choose above "All Prompts" or below the last tag: the selection stays.
        QTest::keyClick(fixture.list.get(), Qt::Key_Up);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));
        // End chooses work2, the last tag, not the "New Tag" row below it.
        QTest::keyClick(fixture.list.get(), Qt::Key_End);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.work2->id()));
        QTest::keyClick(fixture.list.get(), Qt::Key_Down);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.work2->id()));
        // Home chooses "All Prompts", not the "[Filters]" title above it.
        QTest::keyClick(fixture.list.get(), Qt::Key_Home);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));
        QVERIFY(fixture.list->itemForId(allPromptsId)->isSelected());
    }

    void withoutTagsOnlyTheButtonIsInTheTagsSection() {
        TemporaryStore store;
        SidebarTagsSection list(store.context());
        QCOMPARE(rowTexts(list), (QStringList{"[Filters]", "All Prompts", "[Tags]", "New Tag"}));
    }

    // Nothing is selected until the list is first shown; showing selects "All Prompts" and emits
    // selectedTagIdChanged once.
    void firstDisplaySelectsAllPromptsAndClicksChooseRows() {
        Fixture fixture;
        QSignalSpy changed(fixture.list.get(), &SidebarTagsSection::selectedTagIdChanged);
        QVERIFY(!fixture.list->selectedTagId());
        QVERIFY(fixture.show());
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));
        QVERIFY(fixture.list->itemForId(allPromptsId)->isSelected());
        QCOMPARE(changed.size(), 1);

        // Clicking the second "Work" row selects work2 by its own id, not by its name.
        QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {}, fixture.rowRect(fixture.work2).center());
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.work2->id()));
        QCOMPARE(changed.size(), 2);

        // A right click opens the menu without choosing the row.
        QTest::mousePress(fixture.list->viewport(), Qt::RightButton, {}, fixture.rowRect(fixture.ideas).center());
        QTest::mouseRelease(fixture.list->viewport(), Qt::RightButton, {}, fixture.rowRect(fixture.ideas).center());
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.work2->id()));

        // Section titles and empty space are no choices.
        const QRect header = fixture.list->visualItemRect(fixture.list->item(2));
        QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {}, header.center());
        QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {},
                          QPoint(10, fixture.list->viewport()->height() - 5));
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.work2->id()));
    }

    void editAndNewTagAskTheWindow() {
        qRegisterMetaType<TagPtr>();
        Fixture fixture;
        QVERIFY(fixture.show());
        QSignalSpy edits(fixture.list.get(), &SidebarTagsSection::editTagRequested);
        QSignalSpy creates(fixture.list.get(), &SidebarTagsSection::createTagRequested);

        fixture.choose(fixture.ideas, "editAction");
        // The row's pencil button is a second way to ask for an edit, besides the menu's Edit
        // item.
        auto* row = qobject_cast<TagRow*>(fixture.list->itemWidget(fixture.list->itemForId(fixture.work->id())));
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        // The two requests arrive in the order made, each carrying its own tag.
        QCOMPARE(edits.size(), 2);
        QCOMPARE(edits.at(0).first().value<TagPtr>(), fixture.ideas);
        QCOMPARE(edits.at(1).first().value<TagPtr>(), fixture.work);

        // The button is the list's last row.
        QListWidgetItem* last = fixture.list->item(fixture.list->count() - 1);
        QTest::mouseClick(fixture.list->itemWidget(last)->findChild<QAbstractButton*>(QStringLiteral("newTagButton")),
                          Qt::LeftButton);
        QCOMPARE(creates.size(), 1);
    }

    // On a keyboard with a Menu key or without (Shift+F10), the keyboard's tag opens its menu over its row with
    // Edit active, and its items act from the keyboard.
    void keysOpenATagsMenu_data() { WidgetProbe::addMenuKeyRows(); }

    // The key column is filled by WidgetProbe::addMenuKeyRows, one row for the Menu key and one
    // for Shift+F10.
    void keysOpenATagsMenu() {
        QFETCH(QString, key);
        qRegisterMetaType<TagPtr>();
        Fixture fixture;
        QVERIFY(fixture.show());
        QSignalSpy edits(fixture.list.get(), &SidebarTagsSection::editTagRequested);
        fixture.list->setFocus();
        QTest::keyClick(fixture.list.get(), Qt::Key_Down);
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.ideas->id()));

        // Returns null unless a menu opened, its top-left lies inside the row's rectangle mapped
        // to global coordinates, and an item becomes active within qWaitFor's time.
        const auto openMenu = [&](const TagPtr& tag) -> QMenu* {
            WidgetProbe::pressMenuKey(fixture.list.get(), key);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return nullptr;
            const QRect row(fixture.list->viewport()->mapToGlobal(fixture.rowRect(tag).topLeft()),
                            fixture.rowRect(tag).size());
            if (!row.contains(menu->pos()) || !QTest::qWaitFor([menu] { return menu->activeAction(); }))
                return nullptr;
            return menu;
        };
        QMenu* menu = openMenu(fixture.ideas);
        QVERIFY(menu);
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Edit"));
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().first().value<TagPtr>(), fixture.ideas);

        // Closing the menu can leave the list's window inactive, so it is shown and activated
        // again before more keys are sent.
        QVERIFY(fixture.show());
        // Down from "ideas" chooses work, the first "Work" row.
        QTest::keyClick(fixture.list.get(), Qt::Key_Down);
        menu = openMenu(fixture.work);
        QVERIFY(menu);
        // Down moves from Edit to Delete, so Return opens the delete alert and asks for no edit;
        // the alert is rejected to close it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(fixture.list->deleteAlert());
        QCOMPARE(edits.size(), 1);
        fixture.list->deleteAlert()->reject();
    }

    // On X11 no leave reaches a row while its context menu is open: a row the pointer left meanwhile loses
    // its hover and its pencil once the menu has closed.
    void hoverEndsWhenThePointerLeftDuringAContextMenu() {
        // Setting WA_UnderMouse and sending the enter event to the row alone makes it hovered
        // without any real pointer move, so no leave event will follow.
        Fixture fixture;
        QVERIFY(fixture.show());
        auto* row = qobject_cast<TagRow*>(fixture.list->itemWidget(fixture.list->itemForId(fixture.ideas->id())));
        // The pointer over the row, told to the row alone: no leave will follow.
        row->setAttribute(Qt::WA_UnderMouse);
        QEnterEvent enter(row->rect().center(), row->rect().center(), row->mapToGlobal(row->rect().center()));
        QApplication::sendEvent(row, &enter);
        QVERIFY(row->isHovered());
        Q_EMIT fixture.list->customContextMenuRequested(fixture.rowRect(fixture.ideas).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The pointer is put outside the list while the menu is still open, so the row can only
        // learn of it after the menu closes.
        QCursor::setPos(fixture.list->geometry().bottomRight() + QPoint(100, 100));
        menu->close();
        QTRY_VERIFY(!row->isHovered());
        // The pencil's opacity reaches 0 over time, so QTRY polls for it.
        QTRY_COMPARE(row->editButtonOpacity(), 0.0);
    }

    // work is selected first so that its removal shows the selection falling back to "All
    // Prompts".
    void deleteAsksAndRemovesTheRowAMomentLater() {
        Fixture fixture;
        QVERIFY(fixture.show());
        QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {}, fixture.rowRect(fixture.work).center());

        fixture.choose(fixture.work, "deleteAction");
        QMessageBox* alert = fixture.list->deleteAlert();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QCOMPARE(alert->text(), QStringLiteral("Delete Tag?"));
        QCOMPARE(alert->informativeText(), QStringLiteral("This action cannot be undone."));
        QCOMPARE(alert->buttonRole(alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"))),
                 QMessageBox::DestructiveRole);
        QCOMPARE(alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"))->text(),
                 QStringLiteral("Delete"));

        QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton")), Qt::LeftButton);
        QTRY_VERIFY(!fixture.list->deleteAlert());
        // The alert is gone but the row stays until the delay has passed.
        QVERIFY(fixture.list->itemForId(fixture.work->id())); // still there for a moment

        QTRY_VERIFY(!fixture.list->itemForId(fixture.work->id()));
        QCOMPARE(rowTexts(*fixture.list),
                 (QStringList{"[Filters]", "All Prompts", "[Tags]", "ideas", "Work", "New Tag"}));
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(allPromptsId));
        QVERIFY(fixture.list->itemForId(allPromptsId)->isSelected());
        // Deleting the tag takes it off the prompt, and reopening the store still finds one
        // prompt, so the prompt is kept.
        QVERIFY(fixture.prompt->tags().isEmpty());
        QCOMPARE(fixture.store.reopen().fetchPrompts().size(), 1);
    }

    // ideas is selected and work deleted, to check that a cancelled delete leaves both the row and
    // the selection as they were.
    void cancelKeepsTheTag() {
        Fixture fixture;
        QVERIFY(fixture.show());
        QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {}, fixture.rowRect(fixture.ideas).center());
        fixture.choose(fixture.work, "deleteAction");
        QMessageBox* alert = fixture.list->deleteAlert();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("cancelDeleteButton")), Qt::LeftButton);
        QTRY_VERIFY(!fixture.list->deleteAlert());
        // The wait gives any delayed removal time to run before the row is checked.
        QTest::qWait(200);
        QVERIFY(fixture.list->itemForId(fixture.work->id()));
        QCOMPARE(fixture.list->selectedTagId(), std::optional<QUuid>(fixture.ideas->id()));
        QVERIFY(!fixture.context.hasChanges());
    }

    // Return and Escape answer "Cancel"; so does closing the box as a window manager does.
    void deleteAlertLeavesTheTagUnlessDeleteIsPressed_data() { WidgetProbe::addAlertAnswers(); }

    // key comes from WidgetProbe::addAlertAnswers.
    void deleteAlertLeavesTheTagUnlessDeleteIsPressed() {
        QFETCH(int, key);
        Fixture fixture;
        QVERIFY(fixture.show());
        fixture.choose(fixture.work, "deleteAction");
        // QPointer becomes null once the alert is destroyed, which QTRY_VERIFY waits for.
        QPointer<QMessageBox> alert = fixture.list->deleteAlert();
        QVERIFY(alert);
        // Cancel is the default button, so Return answers "Cancel".
        QCOMPARE(alert->defaultButton(), alert->findChild<QPushButton*>(QStringLiteral("cancelDeleteButton")));
        QVERIFY(WidgetProbe::answerAlert(alert, key));
        QTRY_VERIFY(!alert);
        // Waiting twice the delete delay gives a wrongly started removal time to happen before the
        // row is checked.
        QTest::qWait(2 * SidebarTagsViewModel::deleteDelayMilliseconds);
        QVERIFY(fixture.list->itemForId(fixture.work->id()));
        QVERIFY(!fixture.context.hasChanges());

        // And the next deletion asks again and deletes.
        fixture.choose(fixture.work, "deleteAction");
        alert = fixture.list->deleteAlert();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton")), Qt::LeftButton);
        QTRY_VERIFY(!fixture.list->itemForId(fixture.work->id()));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestSidebarTagsSection)
#include "test_sidebar_tags_section.moc"
