/*
 * Checks the tag selector, a row of tag chips over a temporary store, through clicks, keys,
 * accessibility actions and wheel scrolling. The Fixture shows the selector in a window of its
 * own, and a QSignalSpy made with it counts every selectionChanged from construction onward, so
 * each test can assert how many changes an action produced. Fixture::tag inserts a tag into the
 * store's context without saving, and setTags hands such tags to the selector. setSelection sets
 * the selection from outside and, as the tests check, emits no change.
 */
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/prompts/Tag.h"
#include "logic/toasts/ToastManager.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/library/TagEditorView.h"
#include "ui/library/TagSelectorView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// The selector in a shown window of its own over a temporary store.
struct Fixture {
    TemporaryStore store;
    ToastManager toasts;
    QWidget window;
    // Built in a member initialiser so the spy declared after it can connect to it; the window
    // owns the selector.
    TagSelectorView* selector = new TagSelectorView(store.context(), toasts, &window);
    QSignalSpy changes{selector, &TagSelectorView::selectionChanged};

    Fixture() {
        window.resize(500, 120);
        selector->resize(500, 100);
        window.show();
        // QVERIFY returns from its function on failure, which a constructor cannot do, so it runs
        // inside a lambda that returns void.
        [this] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    }

    TagPtr tag(const QString& name) {
        // Every fixture tag gets the same colour, so chips differ only by name.
        auto tag = std::make_shared<Tag>(name, QStringLiteral("7C5CFC"));
        store.context().insert(tag);
        return tag;
    }
    // Returns the first chip whose text equals the name, or nullptr when none does.
    TagChip* chip(const QString& name) const {
        for (TagChip* chip : selector->tagChips()) {
            if (chip->text() == name)
                return chip;
        }
        return nullptr;
    }
    void click(QWidget* target) const { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); }
};

} // namespace

class TestTagSelectorView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFusionStyle(); }

    void withoutTagsOffersToCreateOne() {
        Fixture fixture;
        // With no tags, only the Create Tag chip shows, with a plus symbol, fill 0.06 and stroke
        // 0.18; the scroll row for tag chips stays hidden until tags arrive.
        QCOMPARE(fixture.selector->findChild<QLabel*>(QStringLiteral("tagsCaption"))->text(), QStringLiteral("Tags"));
        TagChip* create = fixture.selector->createTagChip();
        QVERIFY(create->isVisible());
        QCOMPARE(create->text(), QStringLiteral("Create Tag"));
        QCOMPARE(create->property("symbolName").toString(), QStringLiteral("plus"));
        QCOMPARE(create->fillOpacity(), 0.06);
        QCOMPARE(create->strokeOpacity(), 0.18);
        QVERIFY(!fixture.selector->findChild<QScrollArea*>(QStringLiteral("tagChipScroll"))->isVisible());

        fixture.selector->setTags({fixture.tag(QStringLiteral("Work"))});
        QVERIFY(!create->isVisible());
        QCOMPARE(fixture.selector->tagChips().size(), 1);
    }

    void cancellingTheTagEditorChangesNothing() {
        Fixture fixture;
        // Clicking Create Tag opens a TagEditorView that the selector keeps and exposes as its own
        // window.
        fixture.click(fixture.selector->createTagChip());
        TagEditorView* editor = fixture.selector->tagEditor();
        QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
        QTest::keyClicks(editor->findChild<QLineEdit*>(), QStringLiteral("Unwanted"));
        // reject() ends the editor as Cancel would; the selector's reference then clears, which
        // QTRY waits for.
        editor->reject();
        QTRY_VERIFY(!fixture.selector->tagEditor());
        QVERIFY(fixture.changes.isEmpty());
        QVERIFY(fixture.selector->selection().isEmpty());
        QVERIFY(fixture.store.context().fetchTags().isEmpty());
    }

    void aClickTogglesTheChipsTag() {
        Fixture fixture;
        const TagPtr work = fixture.tag(QStringLiteral("Work"));
        const TagPtr home = fixture.tag(QStringLiteral("Home"));
        fixture.selector->setTags({home, work});
        fixture.selector->setSelection({home});
        QVERIFY(fixture.chip(QStringLiteral("Home"))->isSelectedTag());
        // A selected chip draws fill 0.12 with stroke 0.18; an unselected one draws fill 0.06 with
        // no stroke.
        QCOMPARE(fixture.chip(QStringLiteral("Home"))->fillOpacity(), 0.12);
        QCOMPARE(fixture.chip(QStringLiteral("Home"))->strokeOpacity(), 0.18);
        QCOMPARE(fixture.chip(QStringLiteral("Work"))->fillOpacity(), 0.06);
        QCOMPARE(fixture.chip(QStringLiteral("Work"))->strokeOpacity(), 0.0);

        // A click appends a newly selected tag and removes a deselected one, so the order follows
        // the clicks: {home}, then {home, work}, {work} and {work, home}.
        fixture.click(fixture.chip(QStringLiteral("Work")));
        QCOMPARE(fixture.selector->selection(), (QList<TagPtr>{home, work}));
        fixture.click(fixture.chip(QStringLiteral("Home")));
        QCOMPARE(fixture.selector->selection(), QList<TagPtr>{work});
        QVERIFY(!fixture.chip(QStringLiteral("Home"))->isSelectedTag());
        fixture.click(fixture.chip(QStringLiteral("Home")));
        QCOMPARE(fixture.selector->selection(), (QList<TagPtr>{work, home}));
        // Three clicks gave three signals, and the last carries the whole selection as a
        // QList<TagPtr>.
        QCOMPARE(fixture.changes.size(), 3);
        QCOMPARE(fixture.changes.last().first().value<QList<TagPtr>>(), (QList<TagPtr>{work, home}));
    }

    // A tag chip reads as a check box named by its tag, checked while the tag is selected. A click,
    // Space and a screen reader's Toggle action (which toggles the chip without a click) each select
    // or deselect its tag once; a selection shown from the editor's side selects nothing more. (What
    // a screen reader is told meanwhile: test_screen_reader_events_x11.)
    void everyWayOfFlippingAChipChangesTheSelectionOnce_data() { WidgetProbe::addFlipRows(); }

    void everyWayOfFlippingAChipChangesTheSelectionOnce() {
        QFETCH(QString, way);
        Fixture fixture;
        const TagPtr work = fixture.tag(QStringLiteral("Work"));
        const TagPtr home = fixture.tag(QStringLiteral("Home"));
        fixture.selector->setTags({home, work});
        fixture.selector->setSelection({home});
        QVERIFY(fixture.changes.isEmpty());
        TagChip* chip = fixture.chip(QStringLiteral("Work"));
        // The chip's accessible interface is kept across flips so its checked state can be read
        // after each one.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chip);
        QCOMPARE(read->role(), QAccessible::CheckBox);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Work"));
        QVERIFY(read->state().checkable && !read->state().checked);
        QVERIFY(QAccessible::queryAccessibleInterface(fixture.chip(QStringLiteral("Home")))->state().checked);
        // Unlike a tag chip, the Create Tag chip reads as a plain button.
        QCOMPARE(QAccessible::queryAccessibleInterface(fixture.selector->createTagChip())->role(), QAccessible::Button);

        const auto flip = [&] { WidgetProbe::flip(chip, way); };
        flip();
        QCOMPARE(fixture.selector->selection(), (QList<TagPtr>{home, work}));
        QCOMPARE(fixture.changes.size(), 1);
        QVERIFY(read->state().checked);

        flip();
        QCOMPARE(fixture.selector->selection(), QList<TagPtr>{home});
        QCOMPARE(fixture.changes.size(), 2);
        QVERIFY(!read->state().checked);

        // Selecting from outside updates the chip's checked state but emits nothing, so the count
        // stays at two.
        fixture.selector->setSelection({work});
        QVERIFY(read->state().checked);
        QCOMPARE(fixture.changes.size(), 2);
    }

    void selectionIsByRecordSoNoChipSticks() {
        Fixture fixture;
        const TagPtr work = fixture.tag(QStringLiteral("Work"));
        // Another record that merely looks the same (same id and name) is a different tag.
        auto lookalike = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        lookalike->setId(work->id());
        fixture.selector->setTags({work});
        // The selection holds the lookalike and then work; the chip shows selected because work,
        // the record it stands for, is among them.
        fixture.selector->setSelection({lookalike, work});
        TagChip* chip = fixture.chip(QStringLiteral("Work"));
        QVERIFY(chip->isSelectedTag());

        // A click removes only the chip's own record and keeps the lookalike, and later clicks
        // toggle cleanly because the lookalike never counts as the chip's tag.
        fixture.click(chip);
        QCOMPARE(fixture.selector->selection(), QList<TagPtr>{lookalike});
        QVERIFY(!chip->isSelectedTag());
        fixture.click(chip);
        QVERIFY(chip->isSelectedTag());
        fixture.click(chip);
        QVERIFY(!chip->isSelectedTag());
    }

    void manyTagsScrollSidewaysInAFixedRow() {
        Fixture fixture;
        QList<TagPtr> tags;
        // Thirty long names need far more than the fixture's 500 px width, so the row must
        // overflow.
        for (int i = 0; i < 30; ++i)
            tags.append(fixture.tag(QStringLiteral("Tag number %1").arg(i)));
        fixture.selector->setTags(tags);
        auto* row = fixture.selector->findChild<QScrollArea*>(QStringLiteral("tagChipScroll"));
        // The row keeps its fixed rowHeight rather than wrapping or growing to fit.
        QCOMPARE(row->height(), TagSelectorView::rowHeight);
        QScrollBar* bar = row->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);

        // A vertical wheel step of -120, one notch down, sent to the viewport moves the horizontal
        // bar, so an ordinary wheel scrolls the row sideways.
        QWheelEvent wheel(QPointF(20, 20), row->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        QCOMPARE(row->height(), TagSelectorView::rowHeight);
    }
};

// Runs this test class under a QApplication, since the tests show real widgets.
CORVANTHINE_TEST_MAIN_WITH(QApplication, TestTagSelectorView)
#include "test_tag_selector_view.moc"
