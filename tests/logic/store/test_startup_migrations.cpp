/*
 * Tests the start-up steps that check preferences and copy an older data store to the explicit
 * store location. Every test gets a fresh temporary root with a data folder and a settings file.
 * It captures the log as "level: message" lines and compares them in order. A completion flag
 * written to the settings decides whether a later start runs the step again. The tests check the
 * flag by rereading the settings file, so a failed attempt must leave the flag unset for the next
 * start to retry.
 */
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/settings/PreferencesMigrationManager.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/DataMigrationManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Gives the lower-case name used in the expected log lines. A level not handled here becomes an
// empty string.
QString levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Default:
        return QStringLiteral("default");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Fault:
        return QStringLiteral("fault");
    }
    return {};
}

// "level: message" per line; every line of the start-up steps belongs to the general category.
QStringList lines(const CapturedLog& log) {
    // A line from another category is turned into a "wrong category" line rather than skipped, so
    // the comparison fails and shows it.
    QStringList result;
    for (const LogEntry& entry : log.entries()) {
        if (entry.category != QLatin1String("general"))
            result.append(QStringLiteral("wrong category %1: %2").arg(entry.category, entry.message));
        else
            result.append(levelName(entry.level) + QStringLiteral(": ") + entry.message);
    }
    return result;
}

void writeFile(const QString& path, const QByteArray& content) {
    // Creates the parent folders first, so paths inside the app folder can be written before
    // anything else exists there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An absent or unreadable file gives the marker "<missing>", so comparisons can tell it apart
    // from a file that exists but is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The exact log lines the store step writes. The failure line only has a fixed start, because the
// reason after it names paths that change from test to test.
const QString checking = QStringLiteral("info: Checking for data store at default store location");
const QString startingFresh = QStringLiteral("info: No data store found at default locations (starting fresh)");
const QString migrated = QStringLiteral("default: Data store migrated successfully to explicit location");
const QString failurePrefix = QStringLiteral("error: Failed to migrate data store: ");
const QString retryNextStart =
    QStringLiteral("error: The older data store could not be moved; the next start tries again");

} // namespace

class TestStartupMigrations : public QObject {
    Q_OBJECT

    QTemporaryDir* m_root = nullptr;
    UserDefaults* m_defaults = nullptr;

    // The layout under the temporary root: the data folder holds the older stores and the app
    // folder, and the settings file lies next to it.
    QString dataFolder() const { return m_root->filePath(QStringLiteral("data")); }
    QString inData(const QString& relative) const { return dataFolder() + QLatin1Char('/') + relative; }
    QString target() const { return inData(QStringLiteral("app.Corvanthine/Corvanthine.store")); }
    QString settingsFile() const { return m_root->filePath(QStringLiteral("settings.ini")); }

    // Reads the flag from the file, as the next start would.
    bool storedFlag(const QString& key) const {
        // Opens a second UserDefaults on the same file, so only what was written to disk counts,
        // not what the live object keeps in memory.
        UserDefaults reread(settingsFile());
        return reread.boolValue(key, false);
    }

    void migrateStore() {
        // The manager is built anew for each run, as on a new start. Only the settings decide
        // whether the step runs again.
        DataMigrationManager manager(*m_defaults, dataFolder());
        manager.migrateStoreIfNeeded(target());
    }

    // A store file and its journal files, each with content naming where it came from.
    void writeStore(const QString& relative, const QStringList& suffixes = {"", "-shm", "-wal"}) {
        // Each file's content is its own relative path, for example "default.store-wal". Later
        // reads can then tell which candidate and which journal file ended up at the target.
        for (const QString& suffix : suffixes)
            writeFile(inData(relative + suffix), (relative + suffix).toUtf8());
    }

private Q_SLOTS:
    void init() {
        // The data folder must exist before a manager is built on it. Only
        // missingDataFolderIsRetriedNextStart passes an empty folder path instead.
        m_root = new QTemporaryDir;
        QVERIFY(m_root->isValid());
        QDir().mkpath(dataFolder());
        m_defaults = new UserDefaults(settingsFile());
    }

    void cleanup() {
        // The settings object is deleted before the temporary folder that holds its file is
        // removed.
        delete m_defaults;
        delete m_root;
    }

    // Two of the eight preference keys are set. Each key gets exactly one debug line in a fixed
    // order, either "exists with value" or "not found (will use defaults)", between the start and
    // end lines.
    void preferencesCheckLogsEachKeyOnce() {
        m_defaults->setValue(QStringLiteral("appearanceMode"), QStringLiteral("light"));
        m_defaults->setValue(QStringLiteral("launchAtLogin"), true);
        CapturedLog log;
        PreferencesMigrationManager(*m_defaults).migratePreferencesIfNeeded();

        QCOMPARE(lines(log), (QStringList{
                                 "info: Checking preferences (application ID: app.Corvanthine)",
                                 "debug: Preference 'globalHotkeyModifiers' not found (will use defaults)",
                                 "debug: Preference 'globalHotkeyKeyCode' not found (will use defaults)",
                                 "debug: Preference 'appearanceMode' exists with value",
                                 "debug: Preference 'automaticallyCheckForUpdates' not found (will use defaults)",
                                 "debug: Preference 'automaticallyDownloadUpdates' not found (will use defaults)",
                                 "debug: Preference 'versionHistoryLimit' not found (will use defaults)",
                                 "debug: Preference 'showSplashScreen' not found (will use defaults)",
                                 "debug: Preference 'launchAtLogin' exists with value",
                                 "info: Preferences check completed",
                             }));
        // The flag is checked on disk, so the next start skips the check.
        QVERIFY(storedFlag(QStringLiteral("PreferencesMigrationCompleted_v3")));
        QCOMPARE(m_defaults->stringValue(QStringLiteral("appearanceMode")), QStringLiteral("light"));
        // The two keys set above plus the completion flag make 3. The check itself wrote no
        // default value for the missing keys.
        QCOMPARE(m_defaults->allKeys().size(), 3);

        log.clear();
        // A second run only logs that it skips.
        PreferencesMigrationManager(*m_defaults).migratePreferencesIfNeeded();
        QCOMPARE(lines(log), QStringList{"debug: Preferences migration check already completed, skipping"});
    }

    // With no older store in either place, the step still counts as done. The flag is set and no
    // target file is created.
    void freshStartSetsTheFlagOnce() {
        CapturedLog log;
        migrateStore();
        QCOMPARE(lines(log), (QStringList{checking, startingFresh}));
        QVERIFY(storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));
        QVERIFY(!QFileInfo::exists(target()));

        // An older store that turns up later is left alone: the step has run.
        writeStore(QStringLiteral("default.store"));
        log.clear();
        // Because the flag is set, the step is skipped even though a candidate now exists, and
        // nothing is copied.
        migrateStore();
        QCOMPARE(lines(log), QStringList{"debug: Data store migration check already completed, skipping"});
        QVERIFY(!QFileInfo::exists(target()));
    }

    // A store already at the target ends the step after one log line and sets the flag. The target
    // keeps its content and no journal of the older store is copied next to it.
    void existingStoreWinsOverOlderOnes() {
        writeFile(target(), "current");
        writeStore(QStringLiteral("default.store"));
        CapturedLog log;
        migrateStore();
        QCOMPARE(lines(log), QStringList{"info: Data store already exists at explicit location"});
        // Checked through the live object, not a reread of the file.
        QVERIFY(m_defaults->boolValue(QStringLiteral("DataStoreMigrationCompleted_v3"), false));
        QCOMPARE(readFile(target()), QByteArray("current"));
        QVERIFY(!QFileInfo::exists(target() + "-wal"));
    }

    // An empty data folder path cannot be searched. It logs an error and leaves the flag unset, so
    // a later start with a usable folder does the copy.
    void missingDataFolderIsRetriedNextStart() {
        CapturedLog log;
        DataMigrationManager(*m_defaults, QString()).migrateStoreIfNeeded(target());
        QCOMPARE(lines(log), (QStringList{checking, "error: Could not access the data folder"}));
        QVERIFY(!storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));

        writeStore(QStringLiteral("default.store"));
        migrateStore();
        QCOMPARE(readFile(target()), QByteArray("default.store"));
    }

    // Candidates are looked for in a fixed order: the top-level default.store first, then the one
    // in the app folder. The suffixes list which of the store, "-shm" and "-wal" files exist for
    // each candidate.
    void relocatesTheFirstOlderStoreWithItsJournal_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<QString>("copied");

        QTest::newRow("top-level store") << QStringList{"default.store"} << QStringList{"", "-shm", "-wal"}
                                         << "default.store";
        QTest::newRow("store in the app folder") << QStringList{"app.Corvanthine/default.store"}
                                                 << QStringList{"", "-shm", "-wal"} << "app.Corvanthine/default.store";
        QTest::newRow("both: the top-level one wins") << QStringList{"default.store", "app.Corvanthine/default.store"}
                                                      << QStringList{"", "-shm", "-wal"} << "default.store";
        QTest::newRow("without journal files") << QStringList{"default.store"} << QStringList{""} << "default.store";
        QTest::newRow("only a write-ahead log")
            << QStringList{"default.store"} << QStringList{"", "-wal"} << "default.store";
    }

    // After a successful copy the log has three lines: checking, the candidate found (by its
    // relative path) and migrated.
    void relocatesTheFirstOlderStoreWithItsJournal() {
        QFETCH(QStringList, present);
        QFETCH(QStringList, suffixes);
        QFETCH(QString, copied);
        for (const QString& relative : present)
            writeStore(relative, suffixes);

        CapturedLog log;
        migrateStore();
        QCOMPARE(lines(log),
                 (QStringList{checking, "info: Found data store at default location: " + copied, migrated}));
        QVERIFY(storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));
        // For each suffix, the target file holds the copied candidate's file of that suffix, or is
        // absent when the candidate had none. For example, with only "" and "-wal" present,
        // target-shm is "<missing>".
        for (const QString suffix : {"", "-shm", "-wal"}) {
            const QByteArray expected = suffixes.contains(suffix) ? (copied + suffix).toUtf8() : "<missing>";
            QCOMPARE(readFile(target() + suffix), expected);
        }
        // Copied, never moved.
        for (const QString& relative : present) {
            for (const QString& suffix : suffixes)
                QCOMPARE(readFile(inData(relative + suffix)), (relative + suffix).toUtf8());
        }
        // No temporary file whose name contains qt_temp may be left in the target folder after
        // copying.
        QCOMPARE(QDir(QFileInfo(target()).absolutePath()).entryList(QDir::Files).filter("qt_temp"), QStringList());
    }

    // The candidate has no "-wal", but stale "-wal" and "-shm" files already lie at the target.
    // After migration, "-shm" holds the candidate's copy and the stale "-wal" is gone.
    void staleJournalAtTheTargetIsNotKeptBesideTheCopy() {
        writeStore(QStringLiteral("default.store"), {"", "-shm"});
        writeFile(target() + "-wal", "stale log of another store");
        writeFile(target() + "-shm", "stale index");

        CapturedLog log;
        migrateStore();
        QCOMPARE(lines(log).last(), migrated);
        QCOMPARE(readFile(target()), QByteArray("default.store"));
        QCOMPARE(readFile(target() + "-shm"), QByteArray("default.store-shm"));
        QVERIFY(!QFileInfo::exists(target() + "-wal"));
    }

    // A journal file that cannot be copied fails its candidate as a whole: nothing of it stays at the
    // target and the next candidate is tried.
    void failedJournalCopyFailsTheCandidate() {
        // The first candidate's "-wal" is a folder, and the second candidate is complete with all
        // three files.
        writeStore(QStringLiteral("default.store"), {"", "-shm"});
        QVERIFY(QDir().mkpath(inData(QStringLiteral("default.store-wal")))); // exists, but cannot be read
        writeStore(QStringLiteral("app.Corvanthine/default.store"));

        CapturedLog log;
        migrateStore();
        const QStringList logged = lines(log);
        // Five lines: checking, found the first candidate, its failure, found the second
        // candidate, migrated.
        QCOMPARE(logged.size(), 5);
        QCOMPARE(logged.mid(0, 2),
                 (QStringList{checking, "info: Found data store at default location: default.store"}));
        // The line says what failed.
        QVERIFY2(logged.at(2).startsWith(failurePrefix + QStringLiteral("Could not copy ") +
                                         inData(QStringLiteral("default.store-wal"))),
                 qPrintable(logged.at(2)));
        QCOMPARE(logged.mid(3),
                 (QStringList{"info: Found data store at default location: app.Corvanthine/default.store", migrated}));
        // Every target file comes from the second candidate. None of the first candidate's store
        // or "-shm", copied before its "-wal" failed, stays behind.
        for (const QString suffix : {"", "-shm", "-wal"})
            QCOMPARE(readFile(target() + suffix), ("app.Corvanthine/default.store" + suffix).toUtf8());
    }

    // A folder standing where one of the target's journal files must go makes the copy fail.
    void blockedTargetLeavesNoStoreBehindAndIsTriedAgain_data() {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("journal target is a folder") << "-wal";
        QTest::newRow("index target is a folder") << "-shm";
    }

    // This test uses the return value. migrateStoreIfNeeded gives the failure text, which must
    // name the blocked path. It gives nothing on success.
    void blockedTargetLeavesNoStoreBehindAndIsTriedAgain() {
        QFETCH(QString, blocked);
        writeStore(QStringLiteral("default.store"));
        QVERIFY(QDir().mkpath(target() + blocked));

        CapturedLog log;
        DataMigrationManager manager(*m_defaults, dataFolder());
        const std::optional<QString> failure = manager.migrateStoreIfNeeded(target());
        QVERIFY(failure);
        QVERIFY2(failure->contains(target() + blocked), qPrintable(*failure));
        const QStringList logged = lines(log);
        // Four lines: checking, found, the failure, and the line saying the next start retries.
        // There is no other candidate to fall back to.
        QCOMPARE(logged.size(), 4);
        QVERIFY2(logged.at(2).startsWith(failurePrefix), qPrintable(logged.at(2)));
        QCOMPARE(logged.last(), retryNextStart);
        QVERIFY(!storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));
        // Neither the store nor the other journal file is left at the target, and the source's
        // files are unchanged.
        QVERIFY(!QFileInfo::exists(target()));
        for (const QString suffix : {"-shm", "-wal"}) {
            if (suffix != blocked)
                QVERIFY(!QFileInfo::exists(target() + suffix));
        }
        QCOMPARE(readFile(inData(QStringLiteral("default.store-wal"))), QByteArray("default.store-wal"));

        // Once the obstacle is gone, the next start moves the library.
        QVERIFY(QDir(target() + blocked).removeRecursively());
        log.clear();
        // The same manager object is reused. The earlier failure keeps no state that would stop
        // this attempt from succeeding.
        QVERIFY(!manager.migrateStoreIfNeeded(target()));
        QCOMPARE(lines(log).last(), migrated);
        QCOMPARE(readFile(target()), QByteArray("default.store"));
        QVERIFY(storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));
    }

    void unreadableFirstStoreFallsBackToTheSecond() {
        // A folder named like the top-level store counts as a found candidate that cannot be
        // copied. The only readable candidate is the one in the app folder.
        QVERIFY(QDir().mkpath(inData(QStringLiteral("default.store"))));
        writeStore(QStringLiteral("app.Corvanthine/default.store"), {""});

        CapturedLog log;
        migrateStore();
        const QStringList logged = lines(log);
        // Five lines, as with a failed journal copy: the first candidate's failure, then the
        // second candidate found and migrated.
        QCOMPARE(logged.size(), 5);
        QVERIFY2(logged.at(2).startsWith(failurePrefix), qPrintable(logged.at(2)));
        QCOMPARE(logged.last(), migrated);
        QCOMPARE(readFile(target()), QByteArray("app.Corvanthine/default.store"));
    }

    // A plain file occupies the place of the app folder, so the target's folder cannot be created.
    void uncreatableStoreFolderFailsEveryCandidate() {
        writeStore(QStringLiteral("default.store"), {""});
        writeFile(inData(QStringLiteral("app.Corvanthine")), "a file where the folder belongs");

        CapturedLog log;
        migrateStore();
        const QStringList logged = lines(log);
        // The only candidate fails, so the log ends with the retry line after four lines. The flag
        // stays unset.
        QCOMPARE(logged.size(), 4);
        QVERIFY2(logged.at(2).startsWith(failurePrefix), qPrintable(logged.at(2)));
        QCOMPARE(logged.last(), retryNextStart);
        QVERIFY(!storedFlag(QStringLiteral("DataStoreMigrationCompleted_v3")));
    }
};

CORVANTHINE_TEST_MAIN(TestStartupMigrations)
#include "test_startup_migrations.moc"
