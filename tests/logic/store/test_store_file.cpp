/*
 * Exercises how the store treats its file on disk. A filled store passes both integrity checks,
 * and a store in the older layout is upgraded once and then left alone. A store with a damaged
 * page is refused, or kept from writing, leaving the file and any write-ahead journal byte for
 * byte unchanged. Stores are built either through the model layer (fillLibrary) or with raw SQL
 * through StoreProbe (makeLayoutZeroStore), and damage is applied to a table's root page as
 * rootPage reports it. Most tests compare SHA-256 digests taken before and after opening or
 * saving, so any byte written shows up as a mismatch.
 */
#include "MemoryLogSink.h"
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreHealth.h"
#include "logic/store/StoreIntegrityCheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSignalSpy>

namespace {

// Hex SHA-256 of the whole file, or the marker "(missing)" when it cannot be opened, so a file
// that vanished also changes the digest.
QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// StoreProbe::execute reports failure as a non-empty message, which QVERIFY2 turns into a test
// failure carrying that text.
void runOnFile(const QString& filePath, const QStringList& statements) {
    const QString error = StoreProbe::execute(filePath, statements);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Tagged prompts with histories, saved and closed: everything is in the file itself.
void fillLibrary(TemporaryStore& store, int prompts = 20) {
    ModelContext& context = store.context();
    // Every prompt shares these two tags: odd-numbered prompts get {home, work} and even ones only
    // {work}, so 20 prompts make 30 tag links.
    auto work = std::make_shared<Tag>(QStringLiteral("work"), QStringLiteral("4D96FF"));
    auto home = std::make_shared<Tag>(QStringLiteral("home"), QStringLiteral("2BB673"));
    for (int i = 0; i < prompts; ++i) {
        auto prompt = std::make_shared<Prompt>(QStringLiteral("prompt %1").arg(i), QStringLiteral("body %1").arg(i),
                                               i % 2 ? QList<TagPtr>{home, work} : QList<TagPtr>{work});
        // Three versions per prompt, each built from the prompt's current state before it is
        // inserted.
        for (int v = 0; v < 3; ++v)
            prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        context.insert(prompt);
    }
    // save() yields an error only on failure, so a negated result means everything was written.
    QVERIFY(!context.save());
}

// The layout of stores written before the link table was reordered, without an application id.
const QStringList layoutZero{
    QStringLiteral("CREATE TABLE store_metadata (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE tag (pk INTEGER PRIMARY KEY, id TEXT NOT NULL, name TEXT NOT NULL, colorHex TEXT NOT "
                   "NULL, createdAt INTEGER NOT NULL, updatedAt INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE prompt (pk INTEGER PRIMARY KEY, id TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT "
                   "NULL, createdAt INTEGER NOT NULL, updatedAt INTEGER NOT NULL, isPinned INTEGER NOT NULL DEFAULT 0, "
                   "pinnedAt INTEGER)"),
    QStringLiteral("CREATE TABLE prompt_tag (prompt INTEGER NOT NULL REFERENCES prompt(pk) ON DELETE CASCADE, tag "
                   "INTEGER NOT NULL REFERENCES tag(pk) ON DELETE CASCADE, position INTEGER NOT NULL, PRIMARY KEY "
                   "(prompt, position)) WITHOUT ROWID"),
    QStringLiteral("CREATE INDEX prompt_tag_by_tag ON prompt_tag (tag)"),
    QStringLiteral("CREATE TABLE prompt_version (pk INTEGER PRIMARY KEY, owner INTEGER REFERENCES prompt(pk) ON DELETE "
                   "CASCADE, position INTEGER NOT NULL, id TEXT NOT NULL, promptId TEXT NOT NULL, title TEXT NOT NULL, "
                   "body TEXT NOT NULL, tagNames TEXT NOT NULL, tagColors TEXT NOT NULL, createdAt INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX prompt_version_by_owner ON prompt_version (owner, position)"),
    QStringLiteral("INSERT INTO store_metadata VALUES ('schemaVersion', '1.0.0')"),
    QStringLiteral("INSERT INTO tag VALUES (1, '6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1a1', 'red', 'FF0000', 1000, 1000)"),
    QStringLiteral("INSERT INTO tag VALUES (2, '6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1a2', 'blue', '0000FF', 1000, 1000)"),
    QStringLiteral("INSERT INTO prompt VALUES (1, '6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1b1', 'first', 'one', 1000, 2000, "
                   "1, 3000)"),
    QStringLiteral("INSERT INTO prompt VALUES (2, '6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1b2', 'second', 'two', 1000, 2000, "
                   "0, NULL)"),
    QStringLiteral("INSERT INTO prompt_tag VALUES (1, 2, 0)"),
    QStringLiteral("INSERT INTO prompt_tag VALUES (1, 1, 1)"),
    QStringLiteral("INSERT INTO prompt_tag VALUES (2, 1, 0)"),
    QStringLiteral("INSERT INTO prompt_version VALUES (1, 1, 0, '6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1c1', "
                   "'6f1c0ad4-51d7-4c52-9d53-0a4f3bd1d1b1', 'first', 'zero', '[\"blue\"]', '[\"0000FF\"]', 1500)"),
};

void makeLayoutZeroStore(const QString& path, const QStringList& statements) {
    for (const char* pragma : {"PRAGMA encoding = 'UTF-16le'", "PRAGMA journal_mode = WAL"}) {
        const QString error = StoreProbe::execute(path, QString::fromLatin1(pragma));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    runOnFile(path, statements);
}

} // namespace

class TestStoreFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHealthyTaggedStorePassesTheCheck() {
        TemporaryStore store;
        fillLibrary(store);
        // The store written through the model layer must carry the application id in its header,
        // read back from the file by path.
        QCOMPARE(StoreProbe::value(store.filePath(), QStringLiteral("PRAGMA application_id")).toLongLong(),
                 qint64(StoreDatabase::applicationId));
        // Both checks must agree: the store's own StoreIntegrityCheck on the path, and the
        // database's integrityCheck, which returns the text "ok" when nothing is found.
        QCOMPARE(StoreIntegrityCheck::run(store.filePath()).outcome, StoreIntegrityCheck::Outcome::Sound);
        QCOMPARE(store.database().integrityCheck(), QStringLiteral("ok"));

        // The spy is attached before the check starts so a damaged signal emitted at any point is
        // caught; the pin toggle gives save() something to write while the check runs.
        QSignalSpy damaged(&store.database().health(), &StoreHealth::damaged);
        store.database().startIntegrityCheck();
        store.context().fetchPrompts().first()->togglePin();
        QVERIFY(!store.context().save()); // waits for the check, which finds nothing
        QVERIFY(damaged.isEmpty());
    }

    void anOlderStoreIsBroughtUpToDateInPlace() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        makeLayoutZeroStore(path, layoutZero);
        // The false finding that made this step necessary.
        const auto before = StoreIntegrityCheck::run(path);
        // Three findings, one for each row of prompt_tag in layoutZero.
        QCOMPARE(before.outcome, StoreIntegrityCheck::Outcome::Damaged);
        QCOMPARE(before.details, QStringLiteral("NULL value in prompt_tag.tag\nNULL value in prompt_tag.tag\n"
                                                "NULL value in prompt_tag.tag"));

        CapturedLog log;
        {
            // Scoped so the container is destroyed and the file released before it is inspected
            // through StoreProbe below.
            auto opened = ModelContainer::open(path);
            QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
            ModelContainer& container = *std::get<std::unique_ptr<ModelContainer>>(opened);
            ModelContext& context = container.mainContext();
            // The check every start runs finds nothing in the store brought up to date.
            QSignalSpy damaged(&container.database().health(), &StoreHealth::damaged);
            container.database().startIntegrityCheck();
            const QList<PromptPtr> prompts = context.fetchPrompts();
            // Tag order follows the position column: prompt 1 links tag 2 (blue) at position 0 and
            // tag 1 (red) at 1, so blue must still come before red after the upgrade.
            QCOMPARE(prompts.size(), 2);
            QCOMPARE(prompts.at(0)->tags().size(), 2);
            QCOMPARE(prompts.at(0)->tags().at(0)->name(), QStringLiteral("blue"));
            QCOMPARE(prompts.at(0)->tags().at(1)->name(), QStringLiteral("red"));
            QCOMPARE(prompts.at(1)->tags().at(0)->name(), QStringLiteral("red"));
            QVERIFY(prompts.at(0)->isPinned());
            QCOMPARE(prompts.at(0)->versions().first()->body(), QStringLiteral("zero"));
            // Rewriting the second prompt's tags from {red} to {blue} forces a write into the
            // upgraded link table; afterwards prompt_tag holds 2 + 1 = 3 rows.
            prompts.at(1)->updateTags({prompts.at(0)->tags().at(0)});
            QVERIFY(!context.save()); // waits for the check
            QVERIFY(damaged.isEmpty());
        }
        // After the upgrade the header carries both the application id and a user_version equal to
        // layoutStep.
        QVERIFY(log.messages().contains(QStringLiteral("Store brought up to layout step 1 (from 0)")));
        QCOMPARE(StoreProbe::value(path, QStringLiteral("PRAGMA application_id")).toLongLong(),
                 qint64(StoreDatabase::applicationId));
        QCOMPARE(StoreProbe::value(path, QStringLiteral("PRAGMA user_version")).toInt(), StoreDatabase::layoutStep);
        QCOMPARE(StoreIntegrityCheck::run(path).outcome, StoreIntegrityCheck::Outcome::Sound);
        // SQLite's own integrity_check must also return "ok", alongside the store's check.
        QCOMPARE(StoreProbe::pragma(path.toUtf8().constData(), "integrity_check"), QStringLiteral("ok"));
        QCOMPARE(StoreProbe::count(path, "prompt_tag"), 3);

        // Opened again, nothing more is changed.
        const QByteArray settled = fileDigest(path);
        log.clear();
        // The open result is a temporary, so the container is destroyed at the end of this
        // statement; an unchanged digest then shows a second open writes nothing.
        QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(ModelContainer::open(path)));
        QVERIFY(!log.messages().contains(QStringLiteral("Store brought up to layout step 1 (from 0)")));
        QCOMPARE(fileDigest(path), settled);
    }

    void aDamagedOlderStoreIsNotBroughtUpToDate() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        QStringList statements = layoutZero;
        for (int i = 0; i < 200; ++i) // versions enough to fill pages of their own
            statements.append(QStringLiteral("INSERT INTO prompt_version (owner, position, id, promptId, title, body, "
                                             "tagNames, tagColors, createdAt) VALUES (2, %1, 'x', 'y', 'second', "
                                             "'%2', '[]', '[]', 2000)")
                                  .arg(i)
                                  .arg(QString(200, QLatin1Char('v'))));
        makeLayoutZeroStore(path, statements);
        // Damage goes onto the root page of prompt_version as rootPage reports it for this file.
        damage(path, rootPage(path, QStringLiteral("prompt_version")));
        const QByteArray before = fileDigest(path);

        auto opened = ModelContainer::open(path);
        // The open must fail with a StoreError mentioning damage. The unchanged digest and a
        // user_version still at 0 show that no upgrade step touched the file.
        QVERIFY(std::holds_alternative<StoreError>(opened));
        QVERIFY2(std::get<StoreError>(opened).description.contains(QLatin1String("damaged")),
                 qPrintable(std::get<StoreError>(opened).description));
        QCOMPARE(fileDigest(path), before);
        QCOMPARE(StoreProbe::value(path, QStringLiteral("PRAGMA user_version")).toInt(), 0);
    }

    // Refused and left byte for byte as it was; a store kept with a rollback journal (by another
    // tool) is checked before opening would switch its journal mode, which rewrites its header.
    void damageFoundWhileReadingTheLibraryRefusesTheStore_data() {
        // table is the table whose root page is damaged, journalMode the mode set on the file
        // before damaging it, and reading the prefix the open error's description must start with.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("journalMode");
        QTest::addColumn<QString>("reading");
        QTest::newRow("prompts") << "prompt"
                                 << "wal"
                                 << "Cannot read the prompts";
        QTest::newRow("the prompts' tags") << "prompt_tag"
                                           << "wal"
                                           << "Cannot read the tags of the prompts";
        // Here only the prefix "The store " is required, not the wording of one reading step.
        QTest::newRow("prompts, rollback journal") << "prompt"
                                                   << "delete"
                                                   << "The store ";
    }

    void damageFoundWhileReadingTheLibraryRefusesTheStore() {
        QFETCH(QString, table);
        QFETCH(QString, journalMode);
        QFETCH(QString, reading);
        TemporaryStore store;
        fillLibrary(store, 600);
        // The root page is looked up while the store is still intact; the store is then closed so
        // nothing of it stays open while its bytes are changed.
        const Page root = rootPage(store.filePath(), table);
        store.close();
        // Only the rollback row changes the journal mode. This happens before damage and before
        // the digest, so any header rewrite by the open would show as a mismatch.
        if (journalMode != QLatin1String("wal")) {
            const QString error =
                StoreProbe::execute(store.filePath(), QStringLiteral("PRAGMA journal_mode = %1").arg(journalMode));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        damage(store.filePath(), root);
        const QByteArray before = fileDigest(store.filePath());

        CapturedLog log;
        auto opened = ModelContainer::open(store.filePath());
        QVERIFY(std::holds_alternative<StoreError>(opened));
        QVERIFY2(std::get<StoreError>(opened).description.startsWith(reading),
                 qPrintable(std::get<StoreError>(opened).description));
        const QStringList messages = log.messages();
        // Besides the returned error, the log must carry the damage notice with its fixed prefix;
        // the rest of the message is not checked.
        QVERIFY(std::any_of(messages.cbegin(), messages.cend(), [](const QString& message) {
            return message.startsWith(QLatin1String("The store file is damaged; nothing more will be written to it: "));
        }));
        QCOMPARE(fileDigest(store.filePath()), before);
    }

    void aDamagedStoreIsNeverWrittenTo_data() {
        // saveWhen picks when the save happens relative to the integrity check that finds the
        // damage.
        QTest::addColumn<QString>("saveWhen");
        QTest::newRow("damage found by the check, then a save") << "after the check";
        QTest::newRow("a save while the check still runs") << "while checking";
        QTest::newRow("a save before the scheduled check began") << "before the check";
    }

    void aDamagedStoreIsNeverWrittenTo() {
        QFETCH(QString, saveWhen);
        TemporaryStore store;
        fillLibrary(store, 300);
        const Page versionsRoot = rootPage(store.filePath(), QStringLiteral("prompt_version"));
        store.close();
        damage(store.filePath(), versionsRoot);
        const QByteArray before = fileDigest(store.filePath());
        // With no -wal file left after closing, the digest covers every byte of the store; the
        // same check at the end shows the refused save did not create one.
        QVERIFY(!QFile::exists(store.filePath() + QStringLiteral("-wal")));

        CapturedLog log;
        ModelContext& context = store.reopen(); // prompts and tags read; histories are read later
        // All 300 prompts can be fetched although prompt_version is damaged, since their histories
        // are not read yet.
        QCOMPARE(context.fetchPrompts().size(), 300);
        StoreHealth& health = store.database().health();
        QSignalSpy damaged(&health, &StoreHealth::damaged);
        // In the "before the check" row the check is scheduled a minute away, so the save below
        // runs before it would begin. The other rows start it now, and "after the check" also
        // waits until damaged has fired once.
        if (saveWhen == QLatin1String("before the check"))
            store.database().scheduleIntegrityCheck(60'000);
        else
            store.database().startIntegrityCheck();
        if (saveWhen == QLatin1String("after the check"))
            QTRY_COMPARE(damaged.size(), 1);

        context.insert(std::make_shared<Prompt>(QStringLiteral("new"), QStringLiteral("body")));
        // In every row the save must fail with this exact description, and damaged must have fired
        // exactly once, not again for the save.
        const auto error = context.save();
        QVERIFY(error);
        QCOMPARE(error->description, QStringLiteral("The store file is damaged, so nothing more is written to it"));
        QCOMPARE(damaged.size(), 1);
        QVERIFY(health.isDamaged());
        // The unsaved insert stays pending in the context; only the file is refused.
        QVERIFY(context.hasChanges()); // kept in memory, never written
        const QStringList messages = log.messages();
        QVERIFY(std::any_of(messages.cbegin(), messages.cend(), [](const QString& message) {
            return message.startsWith(QLatin1String("The store file is damaged; nothing more will be written to it: "));
        }));

        store.close();
        QCOMPARE(fileDigest(store.filePath()), before);
        QVERIFY(!QFile::exists(store.filePath() + QStringLiteral("-wal")));
    }

    void aStatementReportingDamageStopsWritingAndKeepsTheJournal() {
        TemporaryStore store;
        fillLibrary(store, 300);
        store.close();
        // Saved after reopening: these changes live in the journal, not yet in the file.
        ModelContext& context = store.reopen();
        context.fetchPrompts().first()->update(QStringLiteral("renamed"), QStringLiteral("in the journal"));
        QVERIFY(!context.save());
        const QString journal = store.filePath() + QStringLiteral("-wal");
        // A non-empty -wal file shows the rename sits in the write-ahead journal, not yet in the
        // main file.
        QVERIFY(QFileInfo(journal).size() > 0);

        // The main file is damaged while the store is open, so only a later read of prompt_version
        // can notice it.
        damage(store.filePath(), rootPage(store.filePath(), QStringLiteral("prompt_version")));
        const QByteArray fileBefore = fileDigest(store.filePath());
        const QByteArray journalBefore = fileDigest(journal);
        QSignalSpy damaged(&store.database().health(), &StoreHealth::damaged);
        // Reading prompt 5's history hits the damaged table. It comes back empty and damaged fires
        // once, although no integrity check was started.
        QVERIFY(context.fetchPrompts().at(5)->versions().isEmpty()); // the history cannot be read
        QCOMPARE(damaged.size(), 1);

        context.fetchPrompts().at(5)->togglePin();
        // save() now returns an error: damage found by a failing statement stops writing just as
        // damage found by the check does.
        QVERIFY(context.save());
        store.close();
        // Neither the main file nor the journal changes on save or close, so the journal's
        // contents are not copied into the damaged file.
        QCOMPARE(fileDigest(store.filePath()), fileBefore);
        QCOMPARE(fileDigest(journal), journalBefore);
        // What was saved before the damage showed is still there for whoever repairs the file.
        QCOMPARE(StoreProbe::titles(store.filePath()).first(), QStringLiteral("renamed"));
    }
};

CORVANTHINE_TEST_MAIN(TestStoreFile)
#include "test_store_file.moc"
