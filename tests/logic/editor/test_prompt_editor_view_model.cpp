/*
 * Tests the prompt editor view model against a real temporary store. `Fixture` seeds three tags
 * and one saved prompt, pins the clock to a value the test moves, and gives each test its own
 * settings file. Each test drives the model through its setters, then calls `save()` or
 * `deletePrompt()`. It checks the result status, the objects in memory, and the file itself
 * through `StoreProbe`'s second connection. SQL triggers added through `refuse` make chosen writes
 * abort, so rollback and retry can be checked. Further tests cover unsaved-change detection,
 * `loadPrompt` and placeholder filling for copy.
 */
#include "MemoryLogSink.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/editor/PromptEditorViewModel.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

// The clock starts here, and every time a test compares against is derived from it.
const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Runs SQL on the store file through a second connection, as another program would.
void runOnFile(const QString& filePath, const QString& statement) {
    // `StoreProbe::execute` returns error text, empty on success. A failure marks the test failed
    // and returns from this helper only.
    const QString error = StoreProbe::execute(filePath, statement);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Keeps the list's order, so comparisons also check order.
QStringList names(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name());
    return result;
}

// A store with tags and one saved prompt, settings of its own and a clock that moves only when told.
struct Fixture {
    // Members initialise in declaration order. `folder` must come before `defaults`, which takes a
    // path inside it.
    TemporaryStore store;
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    // The clock override captures `this` and reads `now` on each call. Changing `now` moves time
    // for the code under test.
    QDateTime now = start;
    TagPtr work = std::make_shared<Tag>(QStringLiteral("work"), QStringLiteral("4D96FF"));
    TagPtr Home = std::make_shared<Tag>(QStringLiteral("Home"), QStringLiteral("2BB673"));
    TagPtr ideas = std::make_shared<Tag>(QStringLiteral("ideas"), QStringLiteral("F6C549"));
    PromptPtr prompt;

    // Seeds the prompt with work and ideas and saves it, then advances one minute. After that, a
    // timestamp set by any later save equals `fixture.now` and differs from the seeded one.
    Fixture() {
        Clock::setOverride([this] { return now; });
        ModelContext& context = store.context();
        context.insert(work);
        context.insert(Home);
        context.insert(ideas);
        prompt = std::make_shared<Prompt>(QStringLiteral("Old title"), QStringLiteral("Old body"),
                                          QList<TagPtr>{work, ideas});
        context.insert(prompt);
        save();
        now = now.addSecs(60);
    }
    // Clears the override so that no later code calls a lambda whose `this` is gone.
    ~Fixture() { Clock::setOverride({}); }

    ModelContext& context() { return store.context(); }
    // `save()` returning something that tests false means it succeeded.
    void save() { QVERIFY(!store.context().save()); }
    // Used to create and drop triggers that make particular writes abort.
    void refuse(const QString& trigger) { runOnFile(store.filePath(), trigger); }
};

using Status = PromptEditorWriteResult::Status;

} // namespace

class TestPromptEditorViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `canSave` needs both texts non-empty once outer whitespace is trimmed. Tabs, line breaks,
    // "\r\n" and U+00A0 all count as whitespace. The padded row shows that surrounding whitespace
    // does not block a save.
    void saveNeedsATitleAndABody_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("canSave");

        QTest::newRow("both") << "T"
                              << "B" << true;
        QTest::newRow("empty title") << ""
                                     << "B" << false;
        QTest::newRow("blank title") << " \t\n "
                                     << "B" << false;
        QTest::newRow("empty body") << "T"
                                    << "" << false;
        QTest::newRow("body of line breaks") << "T"
                                             << "\n\n  \r\n"
                                             << false;
        QTest::newRow("no-break spaces only") << QString(QChar(0x00A0)) << "B" << false;
        QTest::newRow("padded") << "  T  "
                                << "\n B \n"
                                << true;
    }

    void saveNeedsATitleAndABody() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, canSave);
        Fixture fixture;
        // A null prompt puts the model in creating mode.
        PromptEditorViewModel model(fixture.context(), fixture.defaults, nullptr);
        model.setTitle(title);
        model.setBody(body);
        QCOMPARE(model.canSave(), canSave);
        // `canCopy` depends on the body alone.
        QCOMPARE(model.canCopy(), !body.trimmed().isEmpty());

        const PromptEditorWriteResult result = model.save();
        QCOMPARE(result.status, canSave ? Status::Succeeded : Status::Ignored);
        // The fixture already holds one prompt. A successful create makes two rows; an ignored
        // save leaves one.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), canSave ? 2 : 1);
    }

    void createStoresTrimmedTextsAndTagsByName() {
        Fixture fixture;
        CapturedLog log;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, nullptr);
        QSignalSpy created(&model, &PromptEditorViewModel::promptCreated);
        QVERIFY(model.isCreating());
        // The fixture inserted work, Home and ideas. `allTags` returns them in a different order.
        QCOMPARE(names(model.allTags()), (QStringList{"Home", "ideas", "work"}));

        model.setTitle(QStringLiteral("  Weekly  report \n"));
        model.setBody(QStringLiteral("\n\n  Dear {{name}},\n\n\tthe figures  \n  "));
        model.setSelectedTags({fixture.work, fixture.Home});
        QCOMPARE(model.save().status, Status::Succeeded);

        QCOMPARE(created.size(), 1);
        const PromptPtr prompt = created.first().first().value<PromptPtr>();
        QCOMPARE(prompt->title(), QStringLiteral("Weekly  report"));
        // Only the ends are trimmed. The double space, blank line and tab inside are kept.
        QCOMPARE(prompt->body(), QStringLiteral("Dear {{name}},\n\n\tthe figures"));
        // In the order of the tag list, not of the ticking.
        QCOMPARE(names(prompt->tags()), (QStringList{"Home", "work"}));
        // A newly created prompt starts with no versions.
        QVERIFY(prompt->versions().isEmpty());
        QVERIFY(!fixture.context().hasChanges());
        QVERIFY(log.messages().contains(QStringLiteral("New prompt created: 'Weekly  report'")));
        QVERIFY(log.messages().contains(QStringLiteral("Prompt saved successfully")));

        // The reopened store reads the file, which shows the save reached disk: the seeded prompt
        // plus the new one.
        ModelContext& reloaded = fixture.store.reopen();
        QCOMPARE(reloaded.fetchPrompts().size(), 2);
    }

    // A version is written only when the trimmed title or body differs. The comparison is
    // case-sensitive ("old title" counts). Padding alone and tag changes alone write none.
    void editSnapshotsOnlyWhenTheTextChanges_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("changeTags");
        QTest::addColumn<int>("versions");

        QTest::newRow("nothing changed") << "Old title"
                                         << "Old body" << false << 0;
        QTest::newRow("only padding added") << "  Old title "
                                            << "\nOld body\n"
                                            << false << 0;
        QTest::newRow("tags only") << "Old title"
                                   << "Old body" << true << 0;
        QTest::newRow("body") << "Old title"
                              << "New body" << false << 1;
        QTest::newRow("title") << "New title"
                               << "Old body" << false << 1;
        QTest::newRow("title, body and tags") << "New title"
                                              << "New body" << true << 1;
        QTest::newRow("letter case") << "old title"
                                     << "Old body" << false << 1;
    }

    void editSnapshotsOnlyWhenTheTextChanges() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, changeTags);
        QFETCH(int, versions);
        Fixture fixture;
        // Passing the stored prompt opens it for editing and loads its title, body and tags.
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        QCOMPARE(model.title(), QStringLiteral("Old title"));
        QCOMPARE(model.body(), QStringLiteral("Old body"));
        QCOMPARE(model.selectedTags(), (QList<TagPtr>{fixture.work, fixture.ideas}));

        model.setTitle(title);
        model.setBody(body);
        if (changeTags)
            model.setSelectedTags({fixture.Home});
        QCOMPARE(model.save().status, Status::Succeeded);

        const PromptPtr& prompt = fixture.prompt;
        QCOMPARE(prompt->title(), title.trimmed());
        QCOMPARE(prompt->body(), body.trimmed());
        QCOMPARE(names(prompt->tags()), changeTags ? QStringList{"Home"} : (QStringList{"ideas", "work"}));
        // Every save of an existing prompt makes it the latest updated one.
        QCOMPARE(prompt->updatedAt(), fixture.now);
        QCOMPARE(prompt->versions().size(), versions);
        // The snapshot keeps the pre-save texts, and the tag names and colours in the order they
        // had then (work, ideas). After the save, `prompt->tags()` lists them as ideas, work.
        if (versions == 1) {
            const PromptVersionPtr& version = prompt->versions().first();
            QCOMPARE(version->title(), QStringLiteral("Old title"));
            QCOMPARE(version->body(), QStringLiteral("Old body"));
            QCOMPARE(version->tagNames(), (QStringList{"work", "ideas"}));
            QCOMPARE(version->tagColors(), (QStringList{"4D96FF", "F6C549"}));
            QCOMPARE(version->promptId(), prompt->id());
        }
        // The number of rows in the file matches the number in memory.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), versions);
    }

    // With a limit of 10 and ten versions already stored, one more snapshot must push out the
    // oldest. The count stays 10 in memory and in the file.
    void versionsKeptFollowTheHistoryLimit() {
        Fixture fixture;
        fixture.defaults.setValue(SettingsKeys::versionHistoryLimit, 10);
        for (int i = 0; i < 10; ++i) {
            auto version = std::make_shared<PromptVersion>(fixture.prompt->id(), QStringLiteral("v%1").arg(i),
                                                           QStringLiteral("b%1").arg(i), QList<TagPtr>{});
            // i = 0 gives `start` minus 10 hours, i = 9 gives minus 1 hour, so v0 is the oldest
            // and all come before the new snapshot.
            version->setCreatedAt(start.addSecs(-3600 * (10 - i)));
            fixture.prompt->appendVersion(version);
            fixture.context().insert(version);
        }
        fixture.save();

        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setBody(QStringLiteral("Newer body"));
        QCOMPARE(model.save().status, Status::Succeeded);

        QCOMPARE(fixture.prompt->versions().size(), 10);
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 10);
        QStringList titles;
        for (const PromptVersionPtr& version : fixture.prompt->versions())
            titles.append(version->title());
        QVERIFY(!titles.contains(QStringLiteral("v0"))); // the oldest went
        QVERIFY(titles.contains(QStringLiteral("Old title")));
    }

    void aTagDeletedMeanwhileIsNotAttached() {
        Fixture fixture;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setSelectedTags({fixture.work, fixture.Home});
        // Home is removed after it was ticked. `allTags` no longer offers it, and the save
        // attaches only work.
        fixture.context().remove(fixture.Home);
        fixture.save();
        QCOMPARE(names(model.allTags()), (QStringList{"ideas", "work"}));

        QCOMPARE(model.save().status, Status::Succeeded);
        QCOMPARE(fixture.prompt->tags(), QList<TagPtr>{fixture.work});
    }

    void failedSaveUndoesItsChangesAndARetryWritesOneVersion() {
        Fixture fixture;
        // Aborts every UPDATE on the prompt table, so saving an edited prompt fails.
        fixture.refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        CapturedLog log;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setBody(QStringLiteral("New body"));
        model.setSelectedTags({fixture.Home});

        const PromptEditorWriteResult result = model.save();
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(result.error);
        QVERIFY2(result.error->description.contains(QLatin1String("disk says no")),
                 qPrintable(result.error->description));
        // The log line is the fixed prefix followed by the same description returned in the
        // result.
        QVERIFY(log.messages().contains(QStringLiteral("Data error in saving prompt: ") + result.error->description));
        QVERIFY(!log.messages().contains(QStringLiteral("Prompt saved successfully")));
        // Nothing reached the file and nothing of the edit is left pending; the editor keeps the text.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 0);
        QVERIFY(!fixture.context().hasChanges());
        // The prompt's fields and tags are back to what is stored, while the model keeps the typed
        // body for a retry.
        QCOMPARE(fixture.prompt->body(), QStringLiteral("Old body"));
        QCOMPARE(names(fixture.prompt->tags()), (QStringList{"work", "ideas"}));
        QVERIFY(fixture.prompt->versions().isEmpty());
        QCOMPARE(model.body(), QStringLiteral("New body"));

        // After the trigger is dropped, the retry writes exactly one version. The failed attempt
        // left no snapshot behind to be written a second time.
        fixture.refuse(QStringLiteral("DROP TRIGGER refuse"));
        QCOMPARE(model.save().status, Status::Succeeded);
        QCOMPARE(fixture.prompt->versions().size(), 1);
        QCOMPARE(fixture.prompt->versions().first()->body(), QStringLiteral("Old body"));
        ModelContext& reloaded = fixture.store.reopen();
        const PromptPtr stored = reloaded.fetchPrompts().first();
        QCOMPARE(stored->body(), QStringLiteral("New body"));
        QCOMPARE(names(stored->tags()), QStringList{"Home"});
        QCOMPARE(stored->versions().size(), 1);
    }

    void nothingOfAFailedEditIsWrittenByALaterSave_data() {
        QTest::addColumn<bool>("creating");
        QTest::newRow("edit") << false;
        QTest::newRow("create") << true;
    }

    // Updates abort only while `isPinned` stays 0, and every insert aborts. The editor's write
    // fails in both modes. The later pin writes `isPinned` as 1, so it passes the update trigger.
    void nothingOfAFailedEditIsWrittenByALaterSave() {
        QFETCH(bool, creating);
        Fixture fixture;
        fixture.refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt WHEN NEW.isPinned = 0 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        fixture.refuse(QStringLiteral("CREATE TRIGGER refuseNew BEFORE INSERT ON prompt "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        {
            PromptEditorViewModel model(fixture.context(), fixture.defaults, creating ? nullptr : fixture.prompt);
            model.setTitle(QStringLiteral("Cancelled title"));
            model.setBody(QStringLiteral("Cancelled body"));
            QCOMPARE(model.save().status, Status::Failed);
        } // Cancel: the sheet and its model go away

        // An unrelated write afterwards (a pin from the list) saves the whole context.
        fixture.prompt->togglePin();
        fixture.save();
        // Only the seeded title is in the file. Neither the cancelled edit nor a cancelled new
        // prompt was written by the unrelated save.
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), QStringList{"Old title"});
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 0);
        const PromptPtr stored = fixture.store.reopen().fetchPrompts().first();
        QCOMPARE(stored->body(), QStringLiteral("Old body"));
        QVERIFY(stored->isPinned());
    }

    // After a failed insert, the model stays in creating mode. The retry inserts one prompt with
    // the latest title and emits `promptCreated` once.
    void retryOfAFailedCreateInsertsOnePrompt() {
        Fixture fixture;
        fixture.refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON prompt "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        PromptEditorViewModel model(fixture.context(), fixture.defaults, nullptr);
        QSignalSpy created(&model, &PromptEditorViewModel::promptCreated);
        model.setTitle(QStringLiteral("First"));
        model.setBody(QStringLiteral("Body"));
        QCOMPARE(model.save().status, Status::Failed);
        QVERIFY(model.isCreating());

        fixture.refuse(QStringLiteral("DROP TRIGGER refuse"));
        model.setTitle(QStringLiteral("Second"));
        QCOMPARE(model.save().status, Status::Succeeded);
        QCOMPARE(created.size(), 1);
        QCOMPARE(StoreProbe::titles(fixture.store.filePath()), (QStringList{"Old title", "Second"}));
        // A retried create still starts with no versions.
        QVERIFY(created.first().first().value<PromptPtr>()->versions().isEmpty());
    }

    void deleteRemovesThePromptWithItsVersions() {
        Fixture fixture;
        CapturedLog log;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setBody(QStringLiteral("Second body"));
        QCOMPARE(model.save().status, Status::Succeeded);
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 1);

        QCOMPARE(model.deletePrompt().status, Status::Succeeded);
        QVERIFY(fixture.context().fetchPrompts().isEmpty());
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), 0);
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt_version"), 0);
        // The prompt and its versions go, but all three tags stay.
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "tag"), 3);
        QVERIFY(log.messages().contains(QStringLiteral("Deleting prompt: 'Old title'")));
        QVERIFY(log.messages().contains(QStringLiteral("Prompt deleted successfully")));

        PromptEditorViewModel creating(fixture.context(), fixture.defaults, nullptr);
        // A model still creating has nothing to delete, so the call is ignored.
        QCOMPARE(creating.deletePrompt().status, Status::Ignored);
    }

    void failedDeleteBringsThePromptBackAndLeavesOtherChangesPending() {
        Fixture fixture;
        // A second prompt, saved so that both rows are in the file before the trigger is added.
        auto other = std::make_shared<Prompt>(QStringLiteral("Other"), QStringLiteral("Other body"));
        fixture.context().insert(other);
        fixture.save();
        fixture.refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON prompt "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        // A pin whose save failed earlier is still pending when the delete is tried.
        other->togglePin();
        CapturedLog log;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setTitle(QStringLiteral("Typed but not saved"));

        // The delete runs while the other prompt's pin change is still pending in the context.
        const PromptEditorWriteResult result = model.deletePrompt();
        QCOMPARE(result.status, Status::Failed);
        QVERIFY(log.messages().contains(QStringLiteral("Data error in deleting prompt: ") + result.error->description));
        QVERIFY(!fixture.prompt->isDeleted());
        // The prompt is back in the context, in the same place, and its tag links are restored on
        // both sides (work lists it again).
        QCOMPARE(fixture.context().fetchPrompts(), (QList<PromptPtr>{fixture.prompt, other}));
        QCOMPARE(names(fixture.prompt->tags()), (QStringList{"work", "ideas"}));
        QCOMPARE(fixture.work->prompts(), QList<PromptPtr>{fixture.prompt});
        QCOMPARE(model.title(), QStringLiteral("Typed but not saved"));
        QCOMPARE(StoreProbe::count(fixture.store.filePath(), "prompt"), 2);
        // The rolled-back delete leaves the other prompt's pending pin in place, not undone.
        QVERIFY(other->isPinned());

        fixture.refuse(QStringLiteral("DROP TRIGGER refuse"));
        // With the trigger gone, a plain save writes that pin, and the reloaded second prompt
        // shows it.
        fixture.save();
        ModelContext& reloaded = fixture.store.reopen();
        QCOMPARE(reloaded.fetchPrompts().size(), 2);
        QVERIFY(reloaded.fetchPrompts().at(1)->isPinned());
    }

    // What a close without saving would lose: the texts as typed and the set of ticked tags, against the
    // stored prompt; for a new prompt, anything at all.
    void unsavedChangesAreWhatDiffersFromTheStoredPrompt_data() {
        // For a new prompt, any typed text (even a blank) or any ticked tag counts. For an edited
        // prompt, the texts are compared as typed, so padding counts, unlike for versions. Tags
        // are compared as a set, ignoring order.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("unsaved");

        const QStringList stored{"work", "ideas"};
        QTest::newRow("new, untouched") << false << ""
                                        << "" << QStringList{} << false;
        QTest::newRow("new, a blank typed") << false << ""
                                            << " " << QStringList{} << true;
        QTest::newRow("new, a tag ticked") << false << ""
                                           << "" << QStringList{"work"} << true;
        QTest::newRow("edit, as loaded") << true << "Old title"
                                         << "Old body" << stored << false;
        QTest::newRow("edit, tags ticked in another order") << true << "Old title"
                                                            << "Old body" << QStringList{"ideas", "work"} << false;
        QTest::newRow("edit, padding typed") << true << "Old title "
                                             << "Old body" << stored << true;
        QTest::newRow("edit, body") << true << "Old title"
                                    << "New body" << stored << true;
        QTest::newRow("edit, a tag unticked") << true << "Old title"
                                              << "Old body" << QStringList{"work"} << true;
        QTest::newRow("edit, a tag ticked") << true << "Old title"
                                            << "Old body" << QStringList{"work", "ideas", "Home"} << true;
    }

    void unsavedChangesAreWhatDiffersFromTheStoredPrompt() {
        QFETCH(bool, editing);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, tags);
        QFETCH(bool, unsaved);
        Fixture fixture;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, editing ? fixture.prompt : nullptr);
        // A freshly built model starts with nothing unsaved, whether creating or editing.
        QVERIFY(!model.hasUnsavedChanges());
        model.setTitle(title);
        model.setBody(body);
        QList<TagPtr> ticked;
        // Maps each name to a fixture tag. Any name other than work or Home maps to ideas.
        for (const QString& name : std::as_const(tags))
            ticked.append(name == QLatin1String("work")   ? fixture.work
                          : name == QLatin1String("Home") ? fixture.Home
                                                          : fixture.ideas);
        model.setSelectedTags(ticked);
        QCOMPARE(model.hasUnsavedChanges(), unsaved);
    }

    void unsavedChangesOutliveAFailedSaveAndGoWithARestore() {
        Fixture fixture;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        // A tag ticked and then deleted elsewhere would not be attached: nothing to lose.
        model.setSelectedTags({fixture.work, fixture.ideas, fixture.Home});
        fixture.context().remove(fixture.Home);
        fixture.save();
        // With Home gone, the selection matches the stored work and ideas.
        QVERIFY(!model.hasUnsavedChanges());

        fixture.refuse(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        model.setBody(QStringLiteral("New body"));
        QCOMPARE(model.save().status, Status::Failed);
        // The stored body is still the old one, so the typed body still counts as unsaved.
        QVERIFY(model.hasUnsavedChanges());

        // Changes the prompt in memory; `loadPrompt` then refills the model from it, leaving
        // nothing unsaved.
        fixture.prompt->update(QStringLiteral("Restored"), QStringLiteral("Restored body"));
        model.loadPrompt();
        QVERIFY(!model.hasUnsavedChanges());
    }

    void loadPromptReplacesWhatWasTyped() {
        Fixture fixture;
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setTitle(QStringLiteral("typed"));
        model.setBody(QStringLiteral("typed"));
        model.setSelectedTags({});
        fixture.prompt->update(QStringLiteral("Restored"), QStringLiteral("Restored body"));

        // The spy is created after the setters, so it counts only `loadPrompt`, which emits
        // `changed` once for all three fields.
        QSignalSpy changed(&model, &PromptEditorViewModel::changed);
        model.loadPrompt();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.title(), QStringLiteral("Restored"));
        QCOMPARE(model.body(), QStringLiteral("Restored body"));
        QCOMPARE(model.selectedTags(), (QList<TagPtr>{fixture.work, fixture.ideas}));
    }

    // Both "{{name}}" and "{city}" count as placeholders, and the list comes back sorted. An unset
    // setting behaves like on; off gives an empty list.
    void copyFillsInPlaceholdersOnlyWhenAsked_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QStringList>("variables");

        QTest::newRow("placeholders, setting unset")
            << "Hi {{name}} from {city}" << QVariant() << QStringList{"city", "name"};
        QTest::newRow("placeholders, setting on") << "Hi {{name}}" << QVariant(true) << QStringList{"name"};
        QTest::newRow("placeholders, setting off") << "Hi {{name}}" << QVariant(false) << QStringList{};
        QTest::newRow("no placeholders") << "Hi there" << QVariant(true) << QStringList{};
    }

    void copyFillsInPlaceholdersOnlyWhenAsked() {
        QFETCH(QString, body);
        QFETCH(QVariant, setting);
        QFETCH(QStringList, variables);
        Fixture fixture;
        if (setting.isValid())
            fixture.defaults.setValue(SettingsKeys::enableVariableSubstitution, setting);
        PromptEditorViewModel model(fixture.context(), fixture.defaults, fixture.prompt);
        model.setTitle(QStringLiteral(" Typed title "));
        model.setBody(body);
        QCOMPARE(model.variablesToFill(), variables);
        // The message uses the title as typed, padding kept, not the stored title.
        QCOMPARE(model.copiedMessage(), QStringLiteral("Copied \" Typed title \" to clipboard"));
    }
};

CORVANTHINE_TEST_MAIN(TestPromptEditorViewModel)
#include "test_prompt_editor_view_model.moc"
