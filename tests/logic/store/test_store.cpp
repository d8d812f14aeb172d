/*
 * Tests the prompt and tag model and its SQLite-backed store. Records are made and stamped in
 * memory, inserted into a ModelContext, and saved, rolled back or reloaded through TemporaryStore.
 * The tests check what survives a reopen, how deletes spread between prompts, tags and versions,
 * and that failed saves leave the file unchanged. Other tests cover how change signals are grouped
 * and which files the store refuses to open. Many checks read the file through StoreProbe's own
 * connection, so they see only what was actually committed.
 */
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/StoreDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

// Times are built in UTC so that comparisons with stored times do not depend on the machine's time
// zone.
QDateTime at(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

// Runs SQL on the store file through a second connection, as another program would.
void runOnFile(const QString& filePath, const QStringList& statements) {
    for (const QString& statement : statements) {
        // Each statement is sent on its own, and the first one that fails stops the test with its
        // error text.
        const QString error = StoreProbe::execute(filePath, statement);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

// A file that cannot be opened gives an empty digest, so a missing file compares equal to another
// missing file.
QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Turns a list into titles or names in list order, so QCOMPARE checks both content and order.
QStringList titles(const QList<PromptPtr>& prompts) {
    QStringList result;
    for (const PromptPtr& prompt : prompts)
        result.append(prompt->title());
    return result;
}

QStringList names(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name());
    return result;
}

// Replaces Clock's time with a fixed value for as long as the object lives. The override captures
// this, so nothing may read Clock after the ClockPin is destroyed. The destructor clears the
// override with an empty function.
class ClockPin {
public:
    explicit ClockPin(qint64 start)
        : m_now(start) {
        Clock::setOverride([this] { return at(m_now); });
    }
    ~ClockPin() { Clock::setOverride({}); }
    // Time moves only through advance, so each stamp below can be predicted to the millisecond.
    void advance(qint64 msecs) { m_now += msecs; }

private:
    qint64 m_now;
};

} // namespace

class TestStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new prompt starts unpinned, with no versions and a non-null id. Its update time is never
    // before its creation time.
    void newRecordsHaveTheirDefaults() {
        auto tag = std::make_shared<Tag>(QStringLiteral("work"), QStringLiteral("7C5CFC"));
        auto prompt = std::make_shared<Prompt>(QStringLiteral("T"), QStringLiteral("B"), QList<TagPtr>{tag});
        QVERIFY(!prompt->isPinned());
        QVERIFY(!prompt->pinnedAt());
        QVERIFY(prompt->versions().isEmpty());
        QVERIFY(prompt->updatedAt() >= prompt->createdAt());
        QVERIFY(tag->updatedAt() >= tag->createdAt());
        QVERIFY(!prompt->id().isNull());
        QVERIFY(tag->prompts().isEmpty()); // the inverse is kept once the prompt is in a context
    }

    // Trace from 1,000,000 ms in steps of 10. Pinning sets pinnedAt to 1,000,010 and unpinning
    // clears it, but neither changes updatedAt. update and updateTags stamp 1,000,030 and
    // 1,000,040 even though nothing actually changes. Editing the tag stamps only the tag
    // (1,000,050), not the prompt that uses it.
    void recordOperationsStampAsDocumented() {
        ClockPin clock(1'000'000);
        auto tag = std::make_shared<Tag>(QStringLiteral("a"), QStringLiteral("FF0000"));
        auto prompt = std::make_shared<Prompt>(QStringLiteral("T"), QStringLiteral("B"), QList<TagPtr>{tag});
        const QDateTime created = prompt->updatedAt();

        clock.advance(10);
        prompt->togglePin();
        QVERIFY(prompt->isPinned());
        QCOMPARE(*prompt->pinnedAt(), at(1'000'010));
        clock.advance(10);
        prompt->togglePin();
        QVERIFY(!prompt->isPinned());
        QVERIFY(!prompt->pinnedAt());
        QCOMPARE(prompt->updatedAt(), created);

        clock.advance(10);
        prompt->update(prompt->title(), prompt->body());
        QCOMPARE(prompt->updatedAt(), at(1'000'030));
        clock.advance(10);
        prompt->updateTags(prompt->tags());
        QCOMPARE(prompt->updatedAt(), at(1'000'040));

        clock.advance(10);
        tag->update(QStringLiteral("b"), QStringLiteral("00FF00"));
        QCOMPARE(tag->updatedAt(), at(1'000'050));
        QCOMPARE(prompt->updatedAt(), at(1'000'040));
    }

    void snapshotCopiesTagTextsInOrder() {
        auto first = std::make_shared<Tag>(QStringLiteral("first"), QStringLiteral("111111"));
        auto second = std::make_shared<Tag>(QStringLiteral("second"), QStringLiteral("222222"));
        auto third = std::make_shared<Tag>(QStringLiteral("third"), QStringLiteral("333333"));
        // "first" is given twice. Only its first position counts, so the order is third, first,
        // second.
        Prompt prompt(QStringLiteral("T"), QStringLiteral("B"), {third, first, second, first});
        QCOMPARE(prompt.tags().size(), 3); // a tag is linked once

        // The version copies the tag names and colours as text when it is made. Renaming a tag
        // afterwards leaves the copy unchanged.
        PromptVersion version(prompt);
        QCOMPARE(version.promptId(), prompt.id());
        QCOMPARE(version.tagNames(), (QStringList{"third", "first", "second"}));
        QCOMPARE(version.tagColors(), (QStringList{"333333", "111111", "222222"}));
        first->update(QStringLiteral("renamed"), QStringLiteral("000000"));
        QCOMPARE(version.tagNames(), (QStringList{"third", "first", "second"}));

        PromptVersion bare(Prompt(QStringLiteral("x"), QStringLiteral("y")));
        QVERIFY(bare.tagNames().isEmpty());
        QVERIFY(bare.tagColors().isEmpty());
    }

    // One save and reopen must keep every field. That includes a twin tag equal in name and
    // colour, two prompts with the same title, and two versions with the same creation time. It
    // also includes text with quotes, line breaks, SQL-like text and a lone surrogate.
    void everyFieldSurvivesAReload() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        auto blue = std::make_shared<Tag>(QStringLiteral("blue"), QStringLiteral("0000FF"));
        auto twin = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        // A broken surrogate pair, as pasted from a damaged text, is kept as it is.
        const QString body = QStringLiteral("Ünïcode 😀 {{name}}\r\nline 2 ' \" ; DROP TABLE prompt; --") +
                             QChar(0xD83D) + QStringLiteral("한");
        auto pinned = std::make_shared<Prompt>(QStringLiteral("Pinned"), body, QList<TagPtr>{blue, red, twin});
        pinned->togglePin();
        auto plain = std::make_shared<Prompt>(QStringLiteral("Pinned"), QString(), QList<TagPtr>{});
        context.insert(pinned);
        context.insert(plain);
        auto older = std::make_shared<PromptVersion>(*pinned);
        older->setCreatedAt(at(5000));
        auto newer = std::make_shared<PromptVersion>(*pinned);
        newer->setCreatedAt(at(5000));
        pinned->appendVersion(older);
        pinned->appendVersion(newer);
        QVERIFY(!context.save());

        const auto expectPinned = std::make_tuple(pinned->id(), pinned->createdAt(), pinned->updatedAt(),
                                                  *pinned->pinnedAt(), older->id(), newer->id());
        // Opens the file again and gives a new context whose records are all read from disk.
        ModelContext& reloaded = store.reopen();
        // Loading is no change: the lists made over the opened library have nothing to redo.
        QSignalSpy changes(&reloaded, &ModelContext::changed);
        // Lets any queued change signal be delivered before counting, so a signal sent during
        // loading would be seen.
        QCoreApplication::processEvents();
        QCOMPARE(changes.size(), 0);
        const QList<PromptPtr> prompts = reloaded.fetchPrompts();
        QCOMPARE(prompts.size(), 2); // equal titles are two records
        // The pinned prompt was inserted first. Its ids, stamps and version ids are compared as
        // one tuple with the values taken before the save.
        const PromptPtr& p = prompts.first();
        QCOMPARE(std::make_tuple(p->id(), p->createdAt(), p->updatedAt(), *p->pinnedAt(), p->versions().at(0)->id(),
                                 p->versions().at(1)->id()),
                 expectPinned);
        QCOMPARE(p->body(), body);
        QVERIFY(p->isPinned());
        QCOMPARE(names(p->tags()), (QStringList{"blue", "red", "red"}));
        // The two "red" tags come back as two separate objects, not merged by content.
        QVERIFY(p->tags().at(1) != p->tags().at(2));
        // The two versions share a creation time, yet their order still matches the order of
        // appending, through the ids in expectPinned.
        QCOMPARE(p->versions().at(0)->createdAt(), p->versions().at(1)->createdAt());
        QCOMPARE(p->versions().at(0)->tagNames(), (QStringList{"blue", "red", "red"}));
        QVERIFY(!prompts.at(1)->pinnedAt());
        QCOMPARE(prompts.at(1)->body(), QString());
        QCOMPARE(reloaded.fetchTags().size(), 3);
        // The inverse link is rebuilt on load: the first tag lists exactly the pinned prompt.
        QCOMPARE(reloaded.fetchTags().first()->prompts(), QList<PromptPtr>{p});
    }

    // b is given a's id, yet both are inserted, saved and reloaded as two records. Each fetch
    // returns the same shared object, not a new copy.
    void identityIsTheRecordNotItsContent() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto a = std::make_shared<Prompt>(QStringLiteral("same"), QStringLiteral("same"));
        auto b = std::make_shared<Prompt>(QStringLiteral("same"), QStringLiteral("same"));
        b->setId(a->id());
        context.insert(a);
        context.insert(b);
        QVERIFY(!context.save());
        QVERIFY(a != b);
        QCOMPARE(context.fetchPrompts().first(), a);
        QCOMPARE(context.fetchPrompts().first(), context.fetchPrompts().first());
        QCOMPARE(store.reopen().fetchPrompts().size(), 2);
    }

    // Before any save, fetches already show the pending insert and hide the pending delete.
    // Looking up the deleted prompt by its id gives a null pointer.
    void fetchSeesPendingInsertsAndHidesPendingDeletes() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto kept = std::make_shared<Prompt>(QStringLiteral("kept"), QStringLiteral("b"));
        auto gone = std::make_shared<Prompt>(QStringLiteral("gone"), QStringLiteral("b"));
        context.insert(kept);
        context.insert(gone);
        QVERIFY(!context.save());

        auto fresh = std::make_shared<Prompt>(QStringLiteral("fresh"), QStringLiteral("b"));
        context.insert(fresh);
        context.remove(gone);
        QCOMPARE(titles(context.fetchPrompts()), (QStringList{"kept", "fresh"}));
        QVERIFY(gone->isDeleted());
        QCOMPARE(context.prompt(gone->id()), PromptPtr());

        const auto byTitle = [](const Prompt& l, const Prompt& r) { return l.title() < r.title(); };
        const auto startsWithF = [](const Prompt& p) { return p.title().startsWith(QLatin1Char('f')); };
        // The empty first argument means no filter, and the second argument sorts. Passing only a
        // filter keeps the usual order.
        QCOMPARE(titles(context.fetchPrompts({}, byTitle)), (QStringList{"fresh", "kept"}));
        QCOMPARE(titles(context.fetchPrompts(startsWithF)), (QStringList{"fresh"}));

        // Rollback brings back the deleted prompt in its old place and detaches the prompt that
        // was never saved from the context.
        context.rollback();
        QCOMPARE(titles(context.fetchPrompts()), (QStringList{"kept", "gone"}));
        QVERIFY(!gone->isDeleted());
        QVERIFY(!fresh->modelContext());
    }

    // Removing a tag unlinks it from every prompt but keeps the prompts. Removing a prompt deletes
    // its versions but keeps its tags. Both rules are checked in memory, after a reopen, and in
    // the file's prompt_version table.
    void deleteRulesHoldBeforeAndAfterSaving() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto shared = std::make_shared<Tag>(QStringLiteral("shared"), QStringLiteral("123456"));
        auto other = std::make_shared<Tag>(QStringLiteral("other"), QStringLiteral("654321"));
        auto first = std::make_shared<Prompt>(QStringLiteral("first"), QStringLiteral("b"), QList<TagPtr>{shared});
        auto second =
            std::make_shared<Prompt>(QStringLiteral("second"), QStringLiteral("b"), QList<TagPtr>{other, shared});
        context.insert(first);
        context.insert(second);
        first->appendVersion(std::make_shared<PromptVersion>(*first));
        first->appendVersion(std::make_shared<PromptVersion>(*first));
        QVERIFY(!context.save());
        QCOMPARE(shared->prompts().size(), 2);

        // "shared" was linked to both prompts. Afterwards the second prompt keeps only "other" and
        // the first has no tags.
        context.remove(shared);
        QCOMPARE(names(second->tags()), QStringList{"other"});
        QVERIFY(first->tags().isEmpty());
        QCOMPARE(context.fetchPrompts().size(), 2);
        QVERIFY(!context.save());
        {
            // The reference is only used inside this block, before the next reopen.
            ModelContext& reloaded = store.reopen();
            QCOMPARE(names(reloaded.fetchTags()), QStringList{"other"});
            QCOMPARE(reloaded.fetchPrompts().size(), 2);
            QVERIFY(reloaded.fetchPrompts().first()->tags().isEmpty());
            QCOMPARE(reloaded.fetchVersions().size(), 2);

            const PromptPtr reloadedFirst = reloaded.fetchPrompts().first();
            const QList<PromptVersionPtr> versions = reloadedFirst->versions();
            reloaded.remove(reloadedFirst);
            // The version list was copied before the remove, so the deleted version can still be
            // checked through it.
            QVERIFY(versions.first()->isDeleted());
            QCOMPARE(reloaded.fetchVersions().size(), 0);
            QCOMPARE(names(reloaded.fetchTags()), QStringList{"other"});
            QVERIFY(!reloaded.save());
        }
        ModelContext& again = store.reopen();
        QCOMPARE(titles(again.fetchPrompts()), QStringList{"second"});
        QCOMPARE(names(again.fetchTags()), QStringList{"other"});
        QCOMPARE(again.fetchTags().first()->prompts().size(), 1);
        // The reopen gives a new context, and a count taken straight from the file confirms that
        // the version rows were deleted.
        QCOMPARE(store.reopen().fetchVersions().size(), 0);
        QCOMPARE(StoreProbe::count(store.filePath(), "prompt_version"), 0);
    }

    void failedSaveRollsBackTheFileAndKeepsTheChanges() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto existing = std::make_shared<Prompt>(QStringLiteral("existing"), QStringLiteral("b"));
        context.insert(existing);
        QVERIFY(!context.save());
        // A trigger added through a second connection rejects any prompt titled "boom". The next
        // save then fails partway through with that SQLite message.
        runOnFile(store.filePath(),
                  {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON prompt WHEN NEW.title = 'boom' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END")});

        auto tag = std::make_shared<Tag>(QStringLiteral("new tag"), QStringLiteral("ABCDEF"));
        auto boom = std::make_shared<Prompt>(QStringLiteral("boom"), QStringLiteral("b"), QList<TagPtr>{tag});
        context.insert(boom);
        existing->update(QStringLiteral("edited"), QStringLiteral("b2"));
        const auto error = context.save();
        QVERIFY(error);
        QVERIFY2(error->description.contains(QLatin1String("refused on purpose")), qPrintable(error->description));
        // After the failure, the edits stay pending in memory, ready for another save.
        QVERIFY(context.hasChanges());
        QCOMPARE(titles(context.fetchPrompts()), (QStringList{"edited", "boom"}));
        // The file has none of the failed save: no new tag, and the old title instead of "edited".
        QCOMPARE(StoreProbe::count(store.filePath(), "tag"), 0); // the tag insert was undone too
        QCOMPARE(StoreProbe::titles(store.filePath()), QStringList{"existing"});

        // Changing only the blocking title is enough for the same pending changes, tag link
        // included, to save.
        boom->setTitle(QStringLiteral("fine"));
        QVERIFY(!context.save());
        ModelContext& reloaded = store.reopen();
        QCOMPARE(titles(reloaded.fetchPrompts()), (QStringList{"edited", "fine"}));
        QCOMPARE(names(reloaded.fetchPrompts().at(1)->tags()), QStringList{"new tag"});
    }

    // A rollback after edits, relinking, a version removal, a new version and a tag removal
    // restores every field and both sides of each tag link. Afterwards the context reports no
    // changes.
    void rollbackRestoresEditsLinksAndDeletes() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto tag = std::make_shared<Tag>(QStringLiteral("tag"), QStringLiteral("ABCDEF"));
        auto prompt = std::make_shared<Prompt>(QStringLiteral("title"), QStringLiteral("body"), QList<TagPtr>{tag});
        context.insert(prompt);
        auto version = std::make_shared<PromptVersion>(*prompt);
        prompt->appendVersion(version);
        QVERIFY(!context.save());

        prompt->update(QStringLiteral("new title"), QStringLiteral("new body"));
        auto extra = std::make_shared<Tag>(QStringLiteral("extra"), QStringLiteral("000000"));
        prompt->updateTags({extra});
        context.remove(version);
        prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        context.remove(tag);
        // A removed tag is hidden from fetches before any save.
        QCOMPARE(names(context.fetchTags()), QStringList{"extra"});

        context.rollback();
        QCOMPARE(prompt->title(), QStringLiteral("title"));
        QCOMPARE(prompt->body(), QStringLiteral("body"));
        QCOMPARE(prompt->tags(), QList<TagPtr>{tag});
        QCOMPARE(prompt->versions(), QList<PromptVersionPtr>{version});
        QCOMPARE(names(context.fetchTags()), QStringList{"tag"});
        QCOMPARE(tag->prompts(), QList<PromptPtr>{prompt});
        QVERIFY(extra->prompts().isEmpty());
        QVERIFY(!context.hasChanges());
    }

    // Fifty saved prompts, then one title edit. The connection's change count rises by exactly 1,
    // so only that row is written. A save with nothing pending adds 0.
    void saveWritesOnlyWhatChanged() {
        TemporaryStore store;
        ModelContext& context = store.context();
        for (int i = 0; i < 50; ++i)
            context.insert(std::make_shared<Prompt>(QString::number(i), QStringLiteral("body")));
        QVERIFY(!context.save());
        // A second container on the same file stays open during the saves, so writing must still
        // work while a reader is attached.
        auto container = ModelContainer::open(store.filePath()); // a reader next to the writer is fine
        QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(container));

        const PromptPtr target = context.fetchPrompts().at(7);
        target->update(QStringLiteral("seven"), QStringLiteral("body"));
        const qint64 before = store.database().totalChanges();
        QVERIFY(!context.save());
        QCOMPARE(store.database().totalChanges() - before, 1);
        QVERIFY(!context.save()); // nothing pending: nothing written
        QCOMPARE(store.database().totalChanges() - before, 1);
    }

    // Any number of edits before the pending changes are processed are reported as one changed
    // signal. processEvents after that adds none. A later edit gets a signal of its own from the
    // event loop, which QTRY_COMPARE waits for.
    void changesAreAnnouncedOncePerTurn() {
        TemporaryStore store;
        ModelContext& context = store.context();
        QCoreApplication::processEvents();
        QSignalSpy spy(&context, &ModelContext::changed);
        auto prompt = std::make_shared<Prompt>(QStringLiteral("a"), QStringLiteral("b"));
        context.insert(prompt);
        prompt->setTitle(QStringLiteral("c"));
        prompt->togglePin();
        QCOMPARE(spy.count(), 0);
        context.processPendingChanges();
        QCOMPARE(spy.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        prompt->setBody(QStringLiteral("d"));
        QTRY_COMPARE(spy.count(), 2);
    }

    // After a save, a "-wal" file is present and the file reports the wal journal mode.
    void theFileIsWriteAheadLogged() {
        TemporaryStore store;
        store.context().insert(std::make_shared<Prompt>(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(!store.context().save());
        QVERIFY(QFile::exists(store.filePath() + QStringLiteral("-wal")));
        QCOMPARE(StoreProbe::pragma(store.filePath(), "journal_mode"), QStringLiteral("wal"));
    }

    // Each row builds a file the store must refuse and the text its error must contain. The rows
    // cover no database at all, other programs' databases, empty ones with only an id, and stores
    // of ours marked foreign or later.
    void foreignFilesAreRefusedAndLeftAlone_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a database") << QByteArray("garbage") << "not a readable store";
        QTest::newRow("another program's database") << QByteArray("foreign") << "not a Corvanthine store";
        QTest::newRow("a later schema") << QByteArray("later") << "schema version 9.0.0";
        QTest::newRow("only a view") << QByteArray("view") << "not a Corvanthine store";
        QTest::newRow("only a view and a trigger's table") << QByteArray("trigger") << "not a Corvanthine store";
        QTest::newRow("no objects, another program's id") << QByteArray("empty with id") << "not a Corvanthine store";
        QTest::newRow("our tables, another program's id") << QByteArray("id") << "not a Corvanthine store";
        QTest::newRow("our id, a later layout") << QByteArray("layout") << "newer version of Corvanthine";
    }

    void foreignFilesAreRefusedAndLeftAlone() {
        QFETCH(QByteArray, kind);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        // "garbage" is 8192 bytes of the letter x, which SQLite cannot read as a database.
        if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else if (kind == "foreign") {
            runOnFile(path, {QStringLiteral("CREATE TABLE notes (text TEXT)")});
        } else if (kind == "view") {
            runOnFile(path, {QStringLiteral("CREATE VIEW answer AS SELECT 42 AS value")});
        } else if (kind == "trigger") {
            // The temporary table exists only on the probe's connection, so the file holds just
            // the view and its trigger.
            runOnFile(path, {QStringLiteral("CREATE TEMP TABLE scratch (x)"),
                             QStringLiteral("CREATE VIEW answer AS SELECT 42 AS value"),
                             QStringLiteral("CREATE TRIGGER answer_insert INSTEAD OF INSERT ON answer BEGIN "
                                            "SELECT 1; END")});
        } else if (kind == "empty with id") {
            // Sets only the application id, with no tables at all.
            runOnFile(path, {QStringLiteral("PRAGMA application_id = 1234")});
        } else if (kind == "id" || kind == "layout") {
            // A store of ours, then marked as another program's or as written by a later version.
            {
                TemporaryStore store;
                // The store is closed before copying, so the copied file holds all it wrote.
                store.close();
                QVERIFY(QFile::copy(store.filePath(), path));
            }
            runOnFile(path, {kind == "id" ? QStringLiteral("PRAGMA application_id = 1234")
                                          : QStringLiteral("PRAGMA user_version = 99")});
        } else {
            // The remaining row, "later", writes a metadata table whose schemaVersion the error
            // message must repeat.
            runOnFile(path, {QStringLiteral("CREATE TABLE store_metadata (key TEXT PRIMARY KEY, value TEXT)"),
                             QStringLiteral("INSERT INTO store_metadata VALUES ('schemaVersion', '9.0.0')")});
        }
        // The digest is taken before opening. Refusing must leave the file byte for byte the same
        // and create no "-wal" file.
        const QByteArray before = fileDigest(path);
        auto opened = ModelContainer::open(path);
        QVERIFY(std::holds_alternative<StoreError>(opened));
        const QString description = std::get<StoreError>(opened).description;
        QVERIFY2(description.contains(message), qPrintable(description));
        QCOMPARE(fileDigest(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // Opening inside a folder that does not exist gives an error with a description, not a
    // container.
    void aMissingFolderIsAnError() {
        auto opened = ModelContainer::open(QStringLiteral("/nonexistent-folder/x/Corvanthine.store"));
        QVERIFY(std::holds_alternative<StoreError>(opened));
        QVERIFY(!std::get<StoreError>(opened).description.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN(TestStore)
#include "test_store.moc"
