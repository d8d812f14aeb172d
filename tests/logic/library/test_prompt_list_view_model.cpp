/*
 * Tests PromptListViewModel over a LivePromptIndex: filtering by search text and tag, pinned-first
 * and newest-first order, the count caption, when the attached PromptListModel resets and what its
 * rows report, row looks, keyboard selection, the editor, copying, pinning and deletion, including
 * saves the store refuses. The Library helper builds prompts from one-line descriptions, either in
 * an in-memory context or in an on-disk TemporaryStore, and builds the index last. Each test wraps
 * that index in a view model with a ToastManager. Tests call processPendingChanges after editing
 * the context so that the model hears of the change before it is checked.
 */
#include "MemoryLogSink.h"
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/library/AllPromptsId.h"
#include "logic/library/PromptListModel.h"
#include "logic/library/PromptListViewModel.h"
#include "logic/library/PromptRowData.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/search/PromptOrdering.h"
#include "logic/toasts/ToastManager.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimeZone>
#include <functional>

namespace {

// Every time falls on the same fixed day in UTC, so only the "hh:mm" part orders prompts.
QDateTime at(const QString& hhmm) {
    return QDateTime(QDate(2024, 5, 1), QTime::fromString(hhmm, QStringLiteral("hh:mm")), QTimeZone::utc());
}

// Lists of prompts are compared by title, keeping their order.
QStringList titles(const QList<PromptPtr>& list) {
    QStringList result;
    for (const PromptPtr& item : list)
        result.append(item->title());
    return result;
}

// A library in a context, its prompts described one a line: "title|body|tag,tag|updatedAt|pinnedAt",
// where pinnedAt is empty for an unpinned prompt and "never" for one pinned without a date. Tags of
// the same name are one tag.
struct Library {
    // Set only for an on-disk library; memory is set only otherwise, and context points into
    // whichever one exists.
    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<ModelContext> memory;
    ModelContext* context = nullptr;
    // Built after every description is inserted, so it starts from the full library.
    std::unique_ptr<LivePromptIndex> index;
    // One tag per name, shared by every description that names it.
    QHash<QString, TagPtr> tags;

    explicit Library(const QStringList& descriptions, bool onDisk = false) {
        if (onDisk) {
            store = std::make_unique<TemporaryStore>();
            context = &store->context();
        } else {
            memory = std::make_unique<ModelContext>();
            context = memory.get();
        }
        for (const QString& description : descriptions)
            add(description);
        // save returns something that tests true on failure, the same sense the later
        // QVERIFY(!save()) checks rely on.
        if (onDisk && context->save())
            qFatal("the test store could not be saved");
        // Pending changes are processed before the index exists, so the index is not told of the
        // initial inserts as changes.
        context->processPendingChanges();
        index = std::make_unique<LivePromptIndex>(*context);
    }

    PromptPtr add(const QString& description) {
        // Missing trailing fields read as empty through value(), so "a|x" is a valid description
        // with no tags, a default time and no pin.
        const QStringList fields = description.split(QLatin1Char('|'));
        QList<TagPtr> own;
        for (const QString& name : fields.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!tags.contains(name)) {
                // A tag is created and inserted on its first mention only; later mentions reuse it
                // from tags. The colour string is the same for every tag.
                tags.insert(name, std::make_shared<Tag>(name, QStringLiteral("7C5CFC")));
                context->insert(tags.value(name));
            }
            own.append(tags.value(name));
        }
        auto prompt = std::make_shared<Prompt>(fields.value(0), fields.value(1), own);
        // An empty time field falls back to 09:00.
        prompt->setUpdatedAt(fields.value(3).isEmpty() ? at(QStringLiteral("09:00")) : at(fields.value(3)));
        const QString pinned = fields.value(4);
        // "never" pins the prompt without a pin time; any other non-empty field is a pin time in
        // "hh:mm".
        if (pinned == QLatin1String("never"))
            prompt->setPinned(true, std::nullopt);
        else if (!pinned.isEmpty())
            prompt->setPinned(true, at(pinned));
        context->insert(prompt);
        return prompt;
    }

    // Scans the context's prompts and returns the first with this exact title, or a null pointer
    // when none has it.
    PromptPtr prompt(const QString& title) const {
        for (const PromptPtr& prompt : context->fetchPrompts()) {
            if (prompt->title() == title)
                return prompt;
        }
        return {};
    }

    // "none", "all", "unknown" or a tag's name.
    QUuid tagId(const QString& name) const {
        // "none" is the null id, which sets no tag filter; "unknown" is a fresh id that no tag
        // carries.
        if (name == QLatin1String("none"))
            return {};
        if (name == QLatin1String("all"))
            return allPromptsId;
        if (name == QLatin1String("unknown"))
            return QUuid::createUuid();
        return tags.value(name)->id();
    }
};

QStringList shownTitles(const PromptListViewModel& model) {
    return titles(model.filteredPrompts());
}

// Five unpinned prompts updated an hour apart, so newest first they show as e d c b a.
const QStringList fiveTitles{"a|x||09:00", "b|x||10:00", "c|x||11:00", "d|x||12:00", "e|x||13:00"};

} // namespace

class TestPromptListViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list's filter and order, as the pure rule and as the view model shows them over the index.
    void filterAndOrder_data() {
        QTest::addColumn<QStringList>("library");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("caption");

        const QStringList foo{"my foo bar|x||09:00", "Notes|see FOOTNOTE 3||10:00", "Lunch|x|Food|11:00",
                              "Spread|F oo||12:00", "Other|x|Work|13:00"};
        // "my foo bar" matches by its title, Notes through "FOOTNOTE" in its body and Lunch
        // through its tag Food. Spread's "F oo" does not match. The three show newest first.
        QTest::newRow("search trimmed, any case, title then body then tag")
            << foo << "  Foo "
            << "none" << QStringList{"Lunch", "Notes", "my foo bar"} << "3 prompts";
        // A search of only whitespace counts as no search, and with no filter at all the caption
        // stays empty.
        QTest::newRow("blank search filters nothing and shows no count")
            << foo << " \t\n "
            << "none" << QStringList{"Other", "Spread", "Lunch", "Notes", "my foo bar"} << "";
        QTest::newRow("all prompts is no tag filter")
            << foo << ""
            << "all" << QStringList{"Other", "Spread", "Lunch", "Notes", "my foo bar"} << "";
        QTest::newRow("one prompt has the tag") << foo << ""
                                                << "Food" << QStringList{"Lunch"} << "1 prompt";
        QTest::newRow("tag and search together") << foo << "o"
                                                 << "Work" << QStringList{"Other"} << "1 prompt";
        // Zero results give an empty caption, as countCaption_data shows.
        QTest::newRow("a tag no prompt carries") << foo << ""
                                                 << "unknown" << QStringList{} << "";
        QTest::newRow("a search that matches nothing") << foo << "zebra"
                                                       << "none" << QStringList{} << "";
        // d carries T and U; the matches still come newest first.
        QTest::newRow("three prompts carry the tag")
            << QStringList{"a|x|T|09:00", "b|x||10:00", "c|x|T|11:00", "d|x|T,U|12:00"} << ""
            << "T" << QStringList{"d", "c", "a"} << "3 prompts";

        // Pinned prompts come first, the latest pin first, ahead of an unpinned prompt updated
        // after both.
        QTest::newRow("pinned by pinnedAt before an unpinned prompt updated later")
            << QStringList{"ten|x||08:00|10:00", "eleven|x||08:00|11:00", "noon|x||12:00"} << ""
            << "none" << QStringList{"eleven", "ten", "noon"} << "";
        // A pin without a time sorts after every dated pin, though before unpinned prompts.
        QTest::newRow("a pin without date is the oldest pin")
            << QStringList{"undated|x||13:00|never", "pinned|x||08:00|09:00", "plain|x||14:00"} << ""
            << "none" << QStringList{"pinned", "undated", "plain"} << "";
        // first, second and third share an update time and keep the order they were inserted in;
        // p1 and p2 share a pin time.
        QTest::newRow("equal dates keep the store's order")
            << QStringList{"first|x||10:00", "second|x||10:00", "third|x||10:00", "p1|x||08:00|09:00",
                           "p2|x||07:00|09:00"}
            << ""
            << "none" << QStringList{"p1", "p2", "first", "second", "third"} << "";
    }

    void filterAndOrder() {
        QFETCH(QStringList, library);
        QFETCH(QString, searchText);
        QFETCH(QString, tag);
        QFETCH(QStringList, expected);
        QFETCH(QString, caption);
        Library prompts(library);
        const QUuid tagId = prompts.tagId(tag);

        // The static rule is run on the context's newest-first fetch, apart from the index, so
        // both paths must agree on the same table.
        const QList<PromptPtr> pure =
            PromptListViewModel::filteredPrompts(fetchPromptsNewestFirst(*prompts.context), searchText, tagId);
        QCOMPARE(titles(pure), expected);
        QCOMPARE(PromptListViewModel::countCaption(PromptListViewModel::filteredCount(pure.size(), searchText, tagId)),
                 caption);

        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        // The tag is set before the search text; the result must match the pure rule either way.
        model.setSelectedTagId(tagId);
        model.setSearchText(searchText);
        QCOMPARE(shownTitles(model), expected);
        QCOMPARE(model.countCaption(), caption);
    }

    void tagFilterFollowsTheLibrary() {
        Library prompts({"a|x|T|09:00", "b|x||10:00", "c|x|U|11:00"});
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        model.setSelectedTagId(prompts.tagId(QStringLiteral("T")));
        QCOMPARE(shownTitles(model), QStringList{"a"});
        // Tag T moves from a to b; the model shows b only once the pending changes are processed.
        prompts.prompt(QStringLiteral("b"))->updateTags({prompts.tags.value(QStringLiteral("T"))});
        prompts.prompt(QStringLiteral("a"))->updateTags({});
        prompts.context->processPendingChanges();
        QCOMPARE(shownTitles(model), QStringList{"b"});
        // With T still selected, "c" matches no prompt carrying T.
        model.setSearchText(QStringLiteral("c"));
        QCOMPARE(shownTitles(model), QStringList());
        model.setSelectedTagId(prompts.tagId(QStringLiteral("U")));
        QCOMPARE(shownTitles(model), QStringList{"c"});
        QCOMPARE(model.countCaption(), QStringLiteral("1 prompt"));
    }

    void countCaption_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        // -1 stands for no count at all (std::nullopt), which, like zero, gives no caption.
        QTest::newRow("none") << -1 << "";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("one") << 1 << "1 prompt";
        QTest::newRow("twelve") << 12 << "12 prompts";
    }

    void countCaption() {
        QFETCH(int, count);
        QFETCH(QString, caption);
        QCOMPARE(PromptListViewModel::countCaption(count < 0 ? std::nullopt : std::optional<int>(count)), caption);
    }

    void searchIndexPreparedInSlicesAgreesWithThePlainSearch() {
        QStringList library;
        // 1200 prompts alternating between two update times, enough that prepare needs several
        // calls.
        for (int i = 0; i < 1200; ++i)
            library.append(QStringLiteral("Prompt %1|body %2||%3")
                               .arg(i)
                               .arg(i * 7)
                               .arg(i % 2 ? QStringLiteral("10:00") : QStringLiteral("11:00")));
        Library prompts(library);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        // A fresh index is not ready. prepare returns false while work remains, here three times,
        // and true on the fourth call.
        QVERIFY(!prompts.index->isReady());
        QVERIFY(!prompts.index->prepare(500));
        QVERIFY(!prompts.index->prepare(500));
        QVERIFY(!prompts.index->prepare(500));
        // Every prompt is indexed: the next call takes over the order.
        QVERIFY(prompts.index->prepare(500));
        // The model's result for the search must equal the plain rule run over the whole library.
        model.setSearchText(QStringLiteral("prompt 11"));
        QCOMPARE(shownTitles(model), titles(PromptListViewModel::filteredPrompts(
                                         fetchPromptsNewestFirst(*prompts.context), QStringLiteral("prompt 11"), {})));

        // A change of the library is searched at once, also before the background catches up.
        prompts.prompt(QStringLiteral("Prompt 5"))->setTitle(QStringLiteral("Prompt 115"));
        prompts.context->processPendingChanges();
        QVERIFY(shownTitles(model).contains(QStringLiteral("Prompt 115")));
        prompts.index->prepareInBackground();
        // QTRY_VERIFY spins the event loop until the background preparation reports ready.
        QTRY_VERIFY(prompts.index->isReady());
    }

    // Typing on that keeps the same rows leaves the list model as it is; other rows, or new data
    // of the same rows, reset it, so no row is ever shown stale.
    void theListModelResetsOnlyWhenTheRowsDiffer() {
        Library prompts({"apple|x|T|09:00", "banana|x|T|10:00", "cherry|x||11:00"});
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        PromptListModel rows(model);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy rebuilt(&model, &PromptListViewModel::rowsChanged);
        // Reads each row's display text, which is what a view of the list model would show.
        const auto shown = [&] {
            QStringList titles;
            for (int row = 0; row < rows.rowCount(); ++row)
                titles.append(rows.index(row).data().toString());
            return titles;
        };
        // resets is the running total of modelReset signals after the step. followsFilter tells
        // whether the last rebuild came from a filter change rather than from the library.
        struct Step {
            std::function<void()> act;
            QStringList shown;
            int resets;
            bool followsFilter = true;
        };
        // Traced: "an" narrows to banana (reset 1); "ana" and tag T keep banana (no reset); "anaz"
        // empties the list (2); "anazz" stays empty (no reset); "a" gives banana and apple (3);
        // clearing the tag keeps them, as cherry has no "a"; clearing the search brings cherry
        // back (4); the rename resets (5).
        const QList<Step> steps{
            {[&] { model.setSearchText(QStringLiteral("an")); }, {"banana"}, 1},
            {[&] { model.setSearchText(QStringLiteral("ana")); }, {"banana"}, 1},
            {[&] { model.setSelectedTagId(prompts.tagId(QStringLiteral("T"))); }, {"banana"}, 1},
            {[&] { model.setSearchText(QStringLiteral("anaz")); }, {}, 2},
            {[&] { model.setSearchText(QStringLiteral("anazz")); }, {}, 2},
            {[&] { model.setSearchText(QStringLiteral("a")); }, {"banana", "apple"}, 3},
            {[&] { model.setSelectedTagId({}); }, {"banana", "apple"}, 3},
            {[&] { model.setSearchText(QString()); }, {"cherry", "banana", "apple"}, 4},
            // The same prompts in the same places, one of them renamed: its row is read again.
            {[&] {
                 // The rows keep the same prompts in the same places; only the title changes, so
                 // the reset is caused by the changed data alone.
                 prompts.prompt(QStringLiteral("banana"))->setTitle(QStringLiteral("bananas"));
                 prompts.context->processPendingChanges();
             },
             {"cherry", "bananas", "apple"},
             5,
             false},
        };
        for (const Step& step : steps) {
            const qsizetype rebuiltBefore = rebuilt.size();
            step.act();
            QCOMPARE(shown(), step.shown);
            QCOMPARE(resets.size(), step.resets);
            // Whoever follows the rows (the header, the empty state) still hears of every new filter,
            // and can tell it from a change of the library.
            QVERIFY(rebuilt.size() > rebuiltBefore);
            QCOMPARE(model.rowsFollowFilterChange(), step.followsFilter);
        }
    }

    void rowsShowWhatTheCardNeeds() {
        // The titled "  " prompt is newer, so it is row 0, and the prompt with an empty title is
        // row 1. The newer prompt carries six tags, a to f.
        Library prompts({"|body||09:00", "  |x|a,b,c,d,e,f|10:00"});
        // A colour string that cannot be parsed is shown as black, which the second tag colour
        // checks.
        prompts.tags.value(QStringLiteral("b"))->setColorHex(QStringLiteral("not a colour"));
        prompts.context->processPendingChanges();
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        PromptListModel rows(model);
        QCOMPARE(rows.rowCount(), 2);
        // A blank title is shown as it is; only a title without characters reads "Untitled".
        QCOMPARE(rows.index(0).data().toString(), QStringLiteral("  "));
        QCOMPARE(rows.index(1).data().toString(), QStringLiteral("Untitled"));
        // Only the first four of the six tags reach the row.
        QCOMPARE(rows.index(0).data(PromptListModel::TagNamesRole).toStringList(), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(rows.index(0).data(PromptListModel::TagColorsRole).toList().at(1).value<QColor>(), QColor(Qt::black));
        QCOMPARE(rows.index(1).data(PromptListModel::TagNamesRole).toStringList(), QStringList());
    }

    // What a screen reader says of a card: its title as the name, then whether it is pinned, the tags
    // it shows and the first line of its body that holds more than blanks.
    void rowDescription_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QString>("description");

        QTest::newRow("pinned, tagged, two lines")
            << "Hello {{name}}, write\nmore"
            << "Work,Mail" << true << "Pinned. Tags: Work, Mail. Hello {{name}}, write";
        QTest::newRow("body only") << "One line"
                                   << "" << false << "One line";
        // Lines made only of blanks are skipped, and the chosen line is trimmed.
        QTest::newRow("blank lines and blanks passed over") << "\n  \r\n\t Second  \nthird"
                                                            << "" << false << "Second";
        QTest::newRow("carriage returns end a line") << "one\rtwo"
                                                     << "" << false << "one";
        QTest::newRow("no body") << ""
                                 << "a" << false << "Tags: a";
        // The description names only the four tags the card shows.
        QTest::newRow("only the shown tags") << ""
                                             << "a,b,c,d,e" << false << "Tags: a, b, c, d";
        QTest::newRow("nothing") << ""
                                 << "" << false << "";
        // A line is cut to 200 characters and an ellipsis is added.
        QTest::newRow("a long line is cut") << QString(300, u'x') << "" << false << QString(200, u'x') + u'…';
        // Read from the start of a body far longer than what is said, cut between characters.
        QTest::newRow("a long line of two-byte characters")
            << QString(3000, u'é') << "" << false << QString(200, u'é') + u'…';
    }

    void rowDescription() {
        QFETCH(QString, body);
        QFETCH(QString, tags);
        QFETCH(bool, pinned);
        QFETCH(QString, description);
        // The pin field is 10:00 when pinned and empty otherwise, so pinned and unpinned rows
        // differ only in that.
        Library prompts(
            {QStringLiteral("Title|%1|%2|09:00|%3").arg(body, tags, pinned ? QStringLiteral("10:00") : QString())});
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        PromptListModel rows(model);
        QCOMPARE(rows.index(0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Title"));
        QCOMPARE(rows.index(0).data(Qt::AccessibleDescriptionRole).toString(), description);
    }

    void rowLook_data() {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("starHovered");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("star");
        QTest::addColumn<qreal>("starOpacity");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<QString>("copySymbol");
        QTest::addColumn<QString>("copyToolTip");
        QTest::addColumn<qreal>("fill");
        QTest::addColumn<qreal>("border");
        // Taken together: the star is at half opacity unless the prompt is pinned or the star is
        // hovered. Actions show when the row is hovered or selected. Fill is 0.04 when hovered and
        // 0.08 when selected, even if also hovered. Only a selected row has a border.
        QTest::newRow("plain") << false << false << false << false << false << "star" << 0.5 << false << "doc.on.doc"
                               << "Copy prompt body" << 0.0 << 0.0;
        QTest::newRow("hovered") << false << false << true << false << false << "star" << 0.5 << true << "doc.on.doc"
                                 << "Copy prompt body" << 0.04 << 0.0;
        QTest::newRow("star hovered") << false << false << true << true << false << "star" << 1.0 << true
                                      << "doc.on.doc"
                                      << "Copy prompt body" << 0.04 << 0.0;
        QTest::newRow("pinned") << true << false << false << false << false << "star.fill" << 1.0 << false
                                << "doc.on.doc"
                                << "Copy prompt body" << 0.0 << 0.0;
        QTest::newRow("selected, not hovered")
            << false << true << false << false << false << "star" << 0.5 << true << "doc.on.doc"
            << "Copy prompt body" << 0.08 << 0.12;
        // Copied swaps the copy symbol and tooltip; actionsGreen is checked against copied
        // directly in rowLook.
        QTest::newRow("selected and hovered, copied")
            << true << true << true << false << true << "star.fill" << 1.0 << true << "checkmark.circle.fill"
            << "Copied" << 0.08 << 0.12;
    }

    void rowLook() {
        QFETCH(bool, pinned);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(bool, starHovered);
        QFETCH(bool, copied);
        PromptRowData row;
        row.isPinned = pinned;
        row.body = PackedText(u"x");
        const PromptRowLook look = PromptRowLook::of(row, selected, hovered, starHovered, copied);
        QTEST(look.starSymbol, "star");
        // The star's tooltip depends only on the pin state, so it is compared here rather than
        // taken from the table.
        QCOMPARE(look.starToolTip, pinned ? QStringLiteral("Unpin prompt") : QStringLiteral("Pin prompt to top"));
        QTEST(look.starOpacity, "starOpacity");
        QTEST(look.showsActions, "actions");
        QTEST(look.copySymbol, "copySymbol");
        QTEST(look.copyToolTip, "copyToolTip");
        QCOMPARE(look.actionsGreen, copied);
        QTEST(look.fillOpacity, "fill");
        QTEST(look.borderOpacity, "border");
    }

    void moveSelection_data() {
        QTest::addColumn<QString>("selected"); // a title, or empty for none
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("expected");
        // Shown newest first: e d c b a.
        QTest::newRow("down from none") << ""
                                        << "" << true << "e";
        // With nothing selected, either direction selects the first shown prompt.
        QTest::newRow("up from none") << ""
                                      << "" << false << "e";
        QTest::newRow("down") << "d"
                              << "" << true << "c";
        QTest::newRow("up") << "d"
                            << "" << false << "e";
        QTest::newRow("up on the first stays") << "e"
                                               << "" << false << "e";
        QTest::newRow("down on the last stays") << "a"
                                                << "" << true << "a";
        // The search "b" hides the selected e and leaves only b, so moving selects b.
        QTest::newRow("a hidden selection goes to the first shown") << "e"
                                                                    << "b" << true << "b";
        // "zebra" shows nothing, and the selection c, though hidden, is left as it was.
        QTest::newRow("an empty list changes nothing") << "c"
                                                       << "zebra" << true << "c";
    }

    void moveSelection() {
        QFETCH(QString, selected);
        QFETCH(QString, searchText);
        QFETCH(bool, down);
        QFETCH(QString, expected);
        Library prompts(fiveTitles);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        // The selection is made before the search, so the filter can hide it.
        if (!selected.isEmpty())
            model.selectPrompt(prompts.prompt(selected));
        model.setSearchText(searchText);
        model.moveSelection(down);
        QVERIFY(model.selection());
        QCOMPARE(model.selection()->title(), expected);
    }

    void editorOpensOnTheSelectionOrANewPrompt() {
        Library prompts(fiveTitles);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        QSignalSpy presenting(&model, &PromptListViewModel::presentingEditorChanged);

        // editSelection with nothing selected returns false and opens nothing.
        QVERIFY(!model.editSelection());
        QCOMPARE(presenting.size(), 0);

        const PromptPtr c = prompts.prompt(QStringLiteral("c"));
        // Opening the editor on a prompt also selects it.
        model.editPrompt(c);
        QCOMPARE(model.selection(), c);
        QVERIFY(model.isPresentingEditor());
        QCOMPARE(model.editorPrompt(), c);

        // Every close rebuilds the rows, also when the editor changed nothing; pending changes are told first.
        QSignalSpy rows(&model, &PromptListViewModel::rowsChanged);
        // The title is changed without processPendingChanges; editorClosed must process pending
        // changes itself before rebuilding, or the new title would not show.
        c->setTitle(QStringLiteral("c edited"));
        model.editorClosed();
        QVERIFY(!model.isPresentingEditor());
        QCOMPARE(rows.size(), 1);
        QVERIFY(shownTitles(model).contains(QStringLiteral("c edited")));
        model.editSelection();
        model.editorClosed();
        QCOMPARE(rows.size(), 2);

        // A new prompt: the selection is cleared first and stays cleared after a cancel.
        model.newPrompt();
        QVERIFY(!model.selection());
        QVERIFY(model.isPresentingEditor());
        QVERIFY(!model.editorPrompt());
        model.editorClosed();
        QVERIFY(!model.selection());
        // Six signals: three openings (editPrompt, editSelection, newPrompt) and three closings.
        QCOMPARE(presenting.size(), 6);
    }

    void copyPutsTheBodyAsStoredOnTheClipboard() {
        // Kept on disk so that hasChanges can show that copying leaves nothing unsaved.
        Library prompts({"Greeting|  Hello {{name}},\nsee {date}  ||09:00"}, true);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        model.copyPrompt(model.promptAt(0));
        // Leading and trailing blanks and braces are copied exactly as stored.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  Hello {{name}},\nsee {date}  "));
        QCOMPARE(toasts.message(), QStringLiteral("Copied to clipboard"));
        QVERIFY(toasts.isShowing());
        QVERIFY(!prompts.context->hasChanges());
    }

    void copiedMarkEndsOnePointTwoSecondsAfterTheFirstPress() {
        Library prompts(fiveTitles);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        PromptListModel rows(model);
        const PromptPtr c = prompts.prompt(QStringLiteral("c"));
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

        QElapsedTimer clock;
        clock.start();
        // The first press marks the prompt as copied and emits one dataChanged for its row.
        model.copyBody(c);
        QVERIFY(model.isCopied(c->id()));
        QCOMPARE(rows.index(model.rowOf(c->id())).data(PromptListModel::CopiedRole).toBool(), true);
        QCOMPARE(changed.size(), 1);
        QTest::qWait(1000);
        QVERIFY(model.isCopied(c->id()));
        // If the second press at about 1000 ms restarted the mark, it would end near 2200 ms and
        // fail the 1800 ms bound; if it cancelled the mark, the wait above would not be needed.
        model.copyBody(c); // a second press neither restarts nor cancels the first one's end
        QTRY_VERIFY_WITH_TIMEOUT(!model.isCopied(c->id()), 1500);
        QVERIFY2(clock.elapsed() < 1800, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!rows.index(model.rowOf(c->id())).data(PromptListModel::CopiedRole).toBool());
    }

    void copiedMarkOfADeletedPromptEndsWithoutTouchingIt() {
        Library prompts(fiveTitles, true);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        const PromptPtr c = prompts.prompt(QStringLiteral("c"));
        model.copyBody(c);
        model.requestDelete(c);
        // The prompt is deleted while its copied mark is still running.
        model.confirmDelete();
        prompts.context->processPendingChanges();
        QCOMPARE(model.rowOf(c->id()), -1);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isCopied(c->id()), 2000);
        // The mark still ends on its own, and its end leaves nothing unsaved in the context.
        QVERIFY(!prompts.context->hasChanges());
    }

    void pinningMovesThePromptToTheTop() {
        Library prompts(fiveTitles, true);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        // The pin is saved at once: after the change is processed the context has no unsaved
        // changes.
        model.togglePin(prompts.prompt(QStringLiteral("b")));
        QCOMPARE(toasts.message(), QStringLiteral("Pinned"));
        prompts.context->processPendingChanges();
        QCOMPARE(shownTitles(model), (QStringList{"b", "e", "d", "c", "a"}));
        QVERIFY(!prompts.context->hasChanges());

        model.togglePin(prompts.prompt(QStringLiteral("b")));
        QCOMPARE(toasts.message(), QStringLiteral("Unpinned"));
        prompts.context->processPendingChanges();
        // Once unpinned, b falls back to its place by update time.
        QCOMPARE(shownTitles(model), (QStringList{"e", "d", "c", "b", "a"}));
    }

    void failedPinSaveIsLoggedShownAndUndone() {
        Library prompts(fiveTitles, true);
        // From now on, updates to the prompt table in this file are refused, so the pin's save
        // fails.
        refuseWrites(prompts.store->filePath(), QStringLiteral("UPDATE"), QStringLiteral("prompt"));
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        CapturedLog log;
        model.togglePin(prompts.prompt(QStringLiteral("b")));
        prompts.context->processPendingChanges();

        // The failure is logged once, shown as a toast carrying the store's error text, and rolled
        // back in memory.
        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages().first().startsWith(QStringLiteral("Data error in toggling pin: ")),
                 qPrintable(log.messages().first()));
        QVERIFY2(toasts.message().startsWith(QStringLiteral("Failed to pin prompt: ")), qPrintable(toasts.message()));
        QVERIFY(toasts.message().contains(QLatin1String("refused on purpose")));
        QVERIFY(!prompts.prompt(QStringLiteral("b"))->isPinned());
        QVERIFY(!prompts.context->hasChanges());
        QCOMPARE(shownTitles(model), (QStringList{"e", "d", "c", "b", "a"}));

        // Nothing of the failed pin is left for a later save to write.
        allowWrites(prompts.store->filePath(), QStringLiteral("prompt"));
        // An unrelated change is saved after writes are allowed again, then the store is reopened
        // to check that b's failed pin was not written with it.
        prompts.prompt(QStringLiteral("a"))->setTitle(QStringLiteral("a2"));
        QVERIFY(!prompts.context->save());
        ModelContext& reopened = prompts.store->reopen();
        QVERIFY(!reopened.fetchPrompts([](const Prompt& p) { return p.title() == QLatin1String("b"); })
                     .first()
                     ->isPinned());
    }

    void deletion() {
        Library prompts(fiveTitles, true);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        QSignalSpy alert(&model, &PromptListViewModel::deleteAlertChanged);

        // Nothing selected: the header's Delete asks nothing.
        model.requestDeleteSelected();
        QCOMPARE(alert.size(), 0);

        // Cancel deletes nothing.
        model.selectPrompt(prompts.prompt(QStringLiteral("c")));
        model.requestDeleteSelected();
        QVERIFY(model.isShowingDeleteAlert());
        QCOMPARE(model.pendingDeletion()->title(), QStringLiteral("c"));
        model.cancelDelete();
        QVERIFY(!model.isShowingDeleteAlert());
        QVERIFY(!model.pendingDeletion());
        QCOMPARE(StoreProbe::count(prompts.store->filePath(), "prompt"), 5);

        // The prompt asked about is deleted, whatever is selected by then; another selection stays.
        model.requestDelete(prompts.prompt(QStringLiteral("a")));
        // The selection moves from c down to b while the alert for a is open; confirming still
        // deletes a and leaves b selected.
        model.moveSelection(true);
        model.confirmDelete();
        QVERIFY(!model.isShowingDeleteAlert());
        QCOMPARE(model.selection()->title(), QStringLiteral("b"));
        // StoreProbe reads the file directly, so the deletion is already saved without
        // processPendingChanges.
        QCOMPARE(StoreProbe::titles(prompts.store->filePath()).size(), 4);
        QVERIFY(!StoreProbe::titles(prompts.store->filePath()).contains(QStringLiteral("a")));

        // Deleting the selected prompt leaves no selection.
        model.requestDeleteSelected();
        model.confirmDelete();
        QVERIFY(!model.selection());
        prompts.context->processPendingChanges();
        QCOMPARE(shownTitles(model), (QStringList{"e", "d", "c"}));
        // Six alert signals: three openings and three closings, one pair per request that opened
        // an alert.
        QCOMPARE(alert.size(), 6);
    }

    void rowDeletionTakesTheFirstRowAndIgnoresRowsOutsideTheList() {
        Library prompts(fiveTitles);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        model.requestDeleteAtOffsets({});
        QVERIFY(!model.isShowingDeleteAlert());
        // An offset past the five rows opens no alert.
        model.requestDeleteAtOffsets({9});
        QVERIFY(!model.isShowingDeleteAlert());
        model.requestDeleteAtOffsets({3, 1});
        QVERIFY(model.isShowingDeleteAlert());
        // Rows are e d c b a, so the pending d is row 1, the upper of the two offsets given.
        QCOMPARE(model.pendingDeletion()->title(), QStringLiteral("d"));
    }

    void failedDeleteSaveIsLoggedShownAndUndone() {
        Library prompts(fiveTitles, true);
        // Deletes from the prompt table are refused, so the confirmed deletion fails to save.
        refuseWrites(prompts.store->filePath(), QStringLiteral("DELETE"), QStringLiteral("prompt"));
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        CapturedLog log;
        model.selectPrompt(prompts.prompt(QStringLiteral("d")));
        model.requestDeleteSelected();
        model.confirmDelete();
        prompts.context->processPendingChanges();

        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages().first().startsWith(QStringLiteral("Data error in deleting prompt: ")),
                 qPrintable(log.messages().first()));
        QVERIFY2(toasts.message().startsWith(QStringLiteral("Failed to delete prompt: ")),
                 qPrintable(toasts.message()));
        // After the failure the alert is closed, d stays selected and is shown again, and nothing
        // is left unsaved.
        QVERIFY(!model.isShowingDeleteAlert());
        QCOMPARE(model.selection(), prompts.prompt(QStringLiteral("d")));
        QCOMPARE(shownTitles(model), (QStringList{"e", "d", "c", "b", "a"}));
        QVERIFY(!prompts.context->hasChanges());

        allowWrites(prompts.store->filePath(), QStringLiteral("prompt"));
        // Once writes are allowed, a later save succeeds and still finds all five prompts; the
        // failed delete is not carried into it.
        QVERIFY(!prompts.context->save());
        QCOMPARE(StoreProbe::count(prompts.store->filePath(), "prompt"), 5);
    }

    void aSelectionDeletedElsewhereIsCleared() {
        Library prompts(fiveTitles);
        ToastManager toasts;
        PromptListViewModel model(*prompts.index, toasts);
        const PromptPtr c = prompts.prompt(QStringLiteral("c"));
        model.selectPrompt(c);
        // The prompt is removed through the context, not through the model, and the model clears
        // its selection once the change is processed.
        prompts.context->remove(c);
        prompts.context->processPendingChanges();
        QVERIFY(!model.selection());
        QVERIFY(!model.editSelection());
    }
};

// The clipboard used by the copy test requires a QGuiApplication rather than a core application.
CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestPromptListViewModel)
#include "test_prompt_list_view_model.moc"
