/*
 * Tests TagEditorModel, the model behind creating and editing a tag. A model takes a context, an
 * optional tag to edit and an optional callback for newly inserted tags; load() then fills the
 * name and colour before any editing. saveTag() trims the name, inserts or updates the tag, and
 * saves the context. It returns an error value that is empty on success, and the tests check the
 * outcome by reopening the store. Clock::setOverride pins timestamps, and cleanup() clears the
 * override after every test function so a fixed time never leaks into the next one.
 */
#include "MemoryLogSink.h"
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/library/TagEditorModel.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Tag.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// Keeps list order, so the comparisons also check the order in which the store returns tags.
QStringList names(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name());
    return result;
}

} // namespace

class TestTagEditorModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt calls cleanup after each test function, including after each data row.
    void cleanup() { Clock::setOverride({}); }

    // For a new tag, load() leaves the name empty and sets the default colour; an empty name keeps
    // canSave() false.
    void newTagStartsBlankInTheFirstColour() {
        TemporaryStore store;
        TagEditorModel model(store.context());
        model.load();
        QCOMPARE(model.name(), QString());
        QCOMPARE(model.colorHex(), QStringLiteral("7C5CFC"));
        QVERIFY(!model.editingTag());
        QVERIFY(!model.canSave());
    }

    // Trimming removes leading and trailing blanks, tabs, CR and LF but keeps inner runs, so "\tA
    // B\r\n" is stored as "A  B".
    void createsTagWithTrimmedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Work"
                               << "Work";
        QTest::newRow("blanks and a line break") << "  Deep work \n"
                                                 << "Deep work";
        QTest::newRow("inner blanks kept") << "\tA  B\r\n"
                                           << "A  B";
    }

    void createsTagWithTrimmedName() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TemporaryStore store;
        CapturedLog log;
        TagEditorModel model(store.context());
        model.load();
        model.setName(typed);
        model.setColorHex(QStringLiteral("2BB673"));
        QVERIFY(model.canSave());
        // An empty result means the save succeeded.
        QVERIFY(!model.saveTag());

        const QList<TagPtr> tags = store.reopen().fetchTags();
        QCOMPARE(names(tags), QStringList{stored});
        QCOMPARE(tags.first()->colorHex(), QStringLiteral("2BB673"));
        // The creation line quotes the trimmed name, not the typed text.
        QVERIFY(log.messages().contains(QStringLiteral("Creating new tag: '%1'").arg(stored)));
        QVERIFY(log.messages().contains(QStringLiteral("Tag saved successfully")));
    }

    void blankNamesCannotBeSaved_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("line breaks") << "\n\r\n\t";
    }

    // load() is never called; every row trims to an empty name, which alone blocks saving.
    void blankNamesCannotBeSaved() {
        QFETCH(QString, typed);
        TemporaryStore store;
        TagEditorModel model(store.context());
        model.setName(typed);
        QVERIFY(!model.canSave());
    }

    // There is no uniqueness check: the second "Work" is stored next to the first.
    void aNameMayBeTakenTwice() {
        TemporaryStore store;
        ModelContext& context = store.context();
        context.insert(std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC")));
        QVERIFY(!context.save());

        TagEditorModel model(context);
        model.load();
        model.setName(QStringLiteral("Work"));
        QVERIFY(!model.saveTag());
        QCOMPARE(names(store.reopen().fetchTags()), (QStringList{"Work", "Work"}));
    }

    void newTagIsAnnouncedBeforeTheSave() {
        TemporaryStore store;
        ModelContext& context = store.context();
        QList<TagPtr> announced;
        bool wasInsertedUnsaved = false;
        // The callback records the state at the moment it runs: the tag is already in the context
        // but not yet persisted.
        TagEditorModel model(context, {}, [&](const TagPtr& tag) {
            announced.append(tag);
            wasInsertedUnsaved = context.fetchTags().contains(tag) && !tag->isPersisted();
        });
        model.load();
        model.setName(QStringLiteral("Ideas"));
        QVERIFY(!model.saveTag());
        QCOMPARE(announced.size(), 1);
        QVERIFY(wasInsertedUnsaved);
        // The same tag object is persisted once saveTag returns, so the callback runs between
        // insert and save.
        QVERIFY(announced.first()->isPersisted());
    }

    void editingUpdatesTheTagAndStampsIt() {
        TemporaryStore store;
        ModelContext& context = store.context();
        // Creation is stamped at 1,000,000 ms since the epoch.
        Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(1'000'000, QTimeZone::utc()); });
        // A colour as an older version or an import may have stored it: not one of the palette's.
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("#7c5cfc"));
        context.insert(tag);
        QVERIFY(!context.save());
        // A later time, so the update stamp can be told apart from the creation stamp.
        Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(5'000'000, QTimeZone::utc()); });

        int announced = 0;
        TagEditorModel model(context, tag, [&](const TagPtr&) { ++announced; });
        QCOMPARE(model.colorHex(), QStringLiteral("#7c5cfc"));
        // The constructor holds the tag, but editingTag() stays empty until load() runs.
        QVERIFY(!model.editingTag()); // until the sheet is shown
        model.load();
        QCOMPARE(model.editingTag(), tag);
        QCOMPARE(model.name(), QStringLiteral("Work"));
        // Saving with nothing changed still writes: updatedAt becomes 5,000,000 while createdAt
        // stays 1,000,000. Edits never call the new-tag callback.
        QVERIFY(!model.saveTag()); // unchanged

        QCOMPARE(announced, 0);
        const TagPtr reloaded = store.reopen().fetchTags().first();
        QCOMPARE(reloaded->name(), QStringLiteral("Work"));
        QCOMPARE(reloaded->colorHex(), QStringLiteral("#7c5cfc"));
        QCOMPARE(reloaded->updatedAt().toMSecsSinceEpoch(), 5'000'000);
        QCOMPARE(reloaded->createdAt().toMSecsSinceEpoch(), 1'000'000);
    }

    // Changes are found by exact comparison with the loaded values. So "Work " with a trailing
    // blank counts as a change, and so does "7C5CFC" against the stored "#7c5cfc".
    void unsavedChangesAreANameOrColourOtherThanLoaded_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colorHex");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("new, untouched") << false << ""
                                        << "7C5CFC" << false;
        QTest::newRow("new, named") << false << "Ideas"
                                    << "7C5CFC" << true;
        QTest::newRow("new, another colour") << false << ""
                                             << "2BB673" << true;
        QTest::newRow("edit, as loaded") << true << "Work"
                                         << "#7c5cfc" << false;
        QTest::newRow("edit, renamed") << true << "Work "
                                       << "#7c5cfc" << true;
        QTest::newRow("edit, recoloured") << true << "Work"
                                          << "7C5CFC" << true;
    }

    void unsavedChangesAreANameOrColourOtherThanLoaded() {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(QString, colorHex);
        QFETCH(bool, unsaved);
        TemporaryStore store;
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("#7c5cfc"));
        store.context().insert(tag);
        QVERIFY(!store.context().save());

        TagEditorModel model(store.context(), editing ? tag : TagPtr());
        // Before load() nothing counts as unsaved, whatever tag was passed.
        QVERIFY(!model.hasUnsavedChanges()); // not shown yet
        model.load();
        QVERIFY(!model.hasUnsavedChanges());
        model.setName(name);
        model.setColorHex(colorHex);
        QCOMPARE(model.hasUnsavedChanges(), unsaved);
    }

    void failedSaveIsReportedAndRetriedWithTheSameTag() {
        TemporaryStore store;
        ModelContext& context = store.context();
        QVERIFY(!context.save());
        // Only INSERTs into the tag table are refused, so the first saveTag fails.
        refuseWrites(store.filePath(), QStringLiteral("INSERT"), QStringLiteral("tag"));

        CapturedLog log;
        int announced = 0;
        TagEditorModel model(context, {}, [&](const TagPtr&) { ++announced; });
        model.load();
        model.setName(QStringLiteral("Ideas"));
        const auto error = model.saveTag();
        QVERIFY(error);
        QVERIFY2(error->description.contains(QLatin1String("refused on purpose")), qPrintable(error->description));
        // The logged line is the fixed prefix followed by exactly the description that saveTag
        // returned.
        QVERIFY(log.messages().contains(QStringLiteral("Data error in saving tag: ") + error->description));
        QVERIFY(!log.messages().contains(QStringLiteral("Tag saved successfully")));
        // The new tag stays staged in the context while no row reaches the disk.
        QVERIFY(context.hasChanges());
        QCOMPARE(StoreProbe::count(store.filePath(), "tag"), 0);

        allowWrites(store.filePath(), QStringLiteral("tag"));
        // On retry the callback count stays at 1 and the store ends with one tag under the new
        // name, so the staged tag object is reused, not inserted again.
        model.setName(QStringLiteral("Ideas, renamed"));
        QVERIFY(!model.saveTag());
        QCOMPARE(announced, 1);
        QCOMPARE(names(store.reopen().fetchTags()), QStringList{"Ideas, renamed"});
    }
};

CORVANTHINE_TEST_MAIN(TestTagEditorModel)
#include "test_tag_editor_model.moc"
