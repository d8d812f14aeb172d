/*
 * Tests ApplicationStore::open against temporary data folders, checking what it creates, refuses
 * and logs. Each test opens the store with a UserDefaults and reads the outcome's container,
 * error, storeFilePath and storeInUse. It also checks the folder's files, by permission bits or by
 * content digest, and the messages caught by CapturedLog. An open store holds a lock file, so a
 * test must release its outcome (assigning {}) before the same folder opens again. The read-only
 * tests need a file system of their own (ScratchDisk) or another user account (OrdinaryUser), and
 * skip themselves where the system offers neither.
 */
#include "MemoryLogSink.h"
#include "OrdinaryUser.h"
#include "ScratchDisk.h"
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ApplicationStore.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreHealth.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {

// Returns the permission bits, including the setuid, setgid and sticky bits, of the path itself
// without following a symbolic link, e.g. 0644 for a plain readable file; a path lstat cannot
// reach gives 0, so it never compares equal to 0600.
mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The mode is set by chmod after the file is written and closed, so it is exactly `mode` whatever
// the umask is; a failed check returns from this helper only, and the failure is still recorded
// for the calling test.
void writeFile(const QString& path, const QByteArray& contents, mode_t mode) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The "(missing)" marker keeps a missing file from comparing equal to an empty one.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(missing)");
}

// The folder's files with a digest of each, as another program would list them.
QStringList filesWithDigests(const QString& folder) {
    QStringList files;
    // Hidden files count too, and names are sorted, so two listings compare equal only if the same
    // names hold the same bytes, whatever order the directory returns them in.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files.append(
            name + QLatin1Char(' ') +
            QCryptographicHash::hash(contentsOf(QDir(folder).filePath(name)), QCryptographicHash::Sha256).toHex());
    return files;
}

// The folder's files that their owner may not write.
QStringList filesTheOwnerCannotWrite(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // Only the owner's write bit counts; a file lstat cannot read has mode 0 and so is listed
        // as unwritable.
        if (!(modeOf(QDir(folder).filePath(name)) & S_IWUSR))
            files.append(name);
    }
    return files;
}

// Adds prompts to the library in `dataFolder` and saves them. With `inJournalOnly` they are left in
// the journal as a crash would leave them, not yet in the store file.
void addPrompts(const QString& dataFolder, int count, bool inJournalOnly) {
    // A scratch settings file in the data folder keeps the user's own settings out of the test.
    UserDefaults scratch(QDir(dataFolder).filePath(QStringLiteral("scratch.ini")));
    auto outcome = ApplicationStore::open(dataFolder, scratch);
    QVERIFY(outcome.container);
    ModelContext& context = outcome.container->mainContext();
    for (int i = 0; i < count; ++i)
        context.insert(std::make_shared<Prompt>(QStringLiteral("prompt %1").arg(i), QStringLiteral("body")));
    // save() yields an error only on failure, so an empty result means the prompts are written.
    QVERIFY(!context.save());
    if (!inJournalOnly)
        return;
    const QString store = outcome.storeFilePath;
    // The store, its journal and the journal's index are copied while the container is still open,
    // before closing can fold the journal into the store file.
    const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (const QString& suffix : suffixes)
        QVERIFY(QFile::copy(store + suffix, store + suffix + QStringLiteral(".crash")));
    // Releasing the outcome closes the store and frees its lock; the copies then replace whatever
    // the close left, so the new prompts are back in the journal alone.
    outcome = {};
    for (const QString& suffix : suffixes) {
        QFile::remove(store + suffix);
        QVERIFY(QFile::rename(store + suffix + QStringLiteral(".crash"), store + suffix));
    }
    // A non-empty journal shows the restored writes are really there and not yet in the store
    // file.
    QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);
}

} // namespace

// Each slot opens a fresh QTemporaryDir, so no store, lock or journal passes from one test to the
// next.
class TestApplicationStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchCreatesTheFolderAndTheStore() {
        QTemporaryDir dataFolder;
        UserDefaults defaults(dataFolder.filePath(QStringLiteral("settings.ini")));
        CapturedLog log;
        auto outcome = ApplicationStore::open(dataFolder.path(), defaults);
        QVERIFY(outcome.container);
        QVERIFY(!outcome.error);
        // The store lives in the app.Corvanthine subfolder of the data folder given to open.
        QCOMPARE(outcome.storeFilePath, dataFolder.filePath(QStringLiteral("app.Corvanthine/Corvanthine.store")));
        QVERIFY(QFile::exists(outcome.storeFilePath));
        QVERIFY(log.messages().contains(QStringLiteral("Data storage location: ") + outcome.storeFilePath));
        // Success is logged last, after the storage location has been logged.
        QCOMPARE(log.messages().last(), QStringLiteral("Store container initialized successfully"));

        outcome = {};                                                     // closes the store and lets go of its lock
        auto again = ApplicationStore::open(dataFolder.path(), defaults); // the folder already exists
        QVERIFY(again.container);
    }

    void theStoreIsOpenInOneProcessAtATime() {
        QTemporaryDir dataFolder;
        UserDefaults defaults(dataFolder.filePath(QStringLiteral("settings.ini")));
        auto first = ApplicationStore::open(dataFolder.path(), defaults);
        QVERIFY(first.container);
        // The lock file sits beside the store file and is named after it.
        QVERIFY(QFile::exists(dataFolder.filePath(QStringLiteral("app.Corvanthine/Corvanthine.store.lock"))));

        // The lock file is taken as another process's would be: it names this live process.
        CapturedLog log;
        // Within the same process, the second open finds the lock held by a live process id, its
        // own, and is refused as another process would be.
        auto second = ApplicationStore::open(dataFolder.path(), defaults);
        QVERIFY(!second.container);
        // storeInUse marks this refusal apart from other failures, and the description names the
        // process holding the lock.
        QVERIFY(second.storeInUse);
        QCOMPARE(second.error->description,
                 QStringLiteral("The library is already open in another Corvanthine (process %1).")
                     .arg(QCoreApplication::applicationPid()));
        QVERIFY(!log.messages().contains(QStringLiteral("Store container initialized successfully")));

        // Once the first outcome is released the lock is free, and a new open succeeds.
        first = {};
        QVERIFY(ApplicationStore::open(dataFolder.path(), defaults).container);
    }

    // No other account may read the library or the settings: the folders are 0700 and their files
    // 0600 under the usual umask, and what an earlier version left wider is tightened at the next
    // start without a byte of it changing.
    void theLibraryAndTheSettingsAreTheUsersAlone_data() {
        QTest::addColumn<bool>("earlierLayout");
        QTest::newRow("first start") << false;
        QTest::newRow("an earlier version's wider modes") << true;
    }
    // Rows with earlierLayout first create a store, then widen every mode, and check that opening
    // tightens the modes without changing any file's bytes.
    void theLibraryAndTheSettingsAreTheUsersAlone() {
        QFETCH(bool, earlierLayout);
        // A umask of 022 would leave new files at 0644 and folders at 0755, so the 0600 and 0700
        // modes checked below must come from the store code; the guard restores the umask.
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        QTemporaryDir dataFolder;
        const QString folder = dataFolder.filePath(QStringLiteral("app.Corvanthine"));
        const QString storeFile = folder + QStringLiteral("/Corvanthine.store");
        const QString settingsFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Corvanthine");
        // Removes what an earlier row left in the settings folder, so the "first start" row really
        // starts from nothing.
        QDir(settingsFolder).removeRecursively();
        const QByteArray settingsText = "[General]\nappearanceMode=light\n";
        QByteArray earlierStore;
        if (earlierLayout) {
            {
                // This store is closed at the end of the block, releasing its lock before the real
                // open below.
                UserDefaults scratch(dataFolder.filePath(QStringLiteral("scratch.ini")));
                QVERIFY(ApplicationStore::open(dataFolder.path(), scratch).container);
            }
            QVERIFY(QDir().mkpath(settingsFolder));
            writeFile(settingsFolder + QStringLiteral("/Corvanthine.ini"), settingsText, 0644);
            // A journal and its index left by a crash.
            writeFile(storeFile + QStringLiteral("-wal"), QByteArray(), 0644);
            writeFile(storeFile + QStringLiteral("-shm"), QByteArray(), 0644);
            // The store file and, on the next lines, both folders are widened as an earlier
            // version might have left them.
            QCOMPARE(::chmod(QFile::encodeName(storeFile).constData(), 0644), 0);
            for (const QString& wider : {folder, settingsFolder})
                QCOMPARE(::chmod(QFile::encodeName(wider).constData(), 0755), 0);
            // The store's bytes are kept to show that tightening its mode leaves its contents
            // alone.
            earlierStore = contentsOf(storeFile);
        }

        UserDefaults settings; // the user's own, as at start
        QCOMPARE(settings.filePath(), settingsFolder + QStringLiteral("/Corvanthine.ini"));
        auto outcome = ApplicationStore::open(dataFolder.path(), settings);
        QVERIFY(outcome.container);
        if (earlierLayout) {
            // Opening must tighten modes without rewriting the settings or the store.
            QCOMPARE(contentsOf(settings.filePath()), settingsText);
            QCOMPARE(contentsOf(storeFile), earlierStore);
        }
        // Writing the settings after the open shows that a settings file rewritten by sync also
        // ends up 0600.
        settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark"));
        QVERIFY(settings.sync());

        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(settingsFolder), mode_t(0700));
        const QStringList files{storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"),
                                folder + QStringLiteral("/Corvanthine.store.lock"), settings.filePath()};
        for (const QString& file : files)
            QVERIFY2(modeOf(file) == 0600, qPrintable(QStringLiteral("%1: %2").arg(file).arg(modeOf(file), 0, 8)));
    }

    // Where nothing can be written (the lock file neither), the library is still read, with the
    // reason in the user's words, every save refused until the next start, and the folder left as
    // it was. Both on a file system of the test's own (the modes stop no write of root's).
    void aFolderThatCannotBeWrittenIsReadOnly_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << false << "The data folder is read-only";
        QTest::newRow("full disk") << true << "The disk is full";
    }
    // The mode bits stop no write of root's, so a mounted 4 MiB scratch file system is made
    // read-only or filled instead.
    void aFolderThatCannotBeWrittenIsReadOnly() {
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        QTemporaryDir dataFolder;
        ScratchDisk disk(dataFolder.path(), 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(QStringLiteral("This system lets a test mount no file system of its own (%1), so "
                                            "a read-only folder or a full disk cannot be made here")
                                 .arg(disk.problem())));
        // The settings file lives in the system temporary folder, off the scratch disk, and is
        // named after the process id so parallel runs do not share it; the guard removes it
        // afterwards.
        UserDefaults settings(QDir::temp().filePath(
            QStringLiteral("corvanthine-read-only-%1.ini").arg(QCoreApplication::applicationPid())));
        const auto removeSettings = qScopeGuard([&settings] { QFile::remove(settings.filePath()); });
        {
            // The 30 prompts are saved while the disk is still writable, and the block closes the
            // store before the disk is changed.
            auto outcome = ApplicationStore::open(dataFolder.path(), settings);
            QVERIFY(outcome.container);
            for (int i = 0; i < 30; ++i)
                outcome.container->mainContext().insert(
                    std::make_shared<Prompt>(QStringLiteral("prompt %1").arg(i), QStringLiteral("body %1").arg(i)));
            QVERIFY(!outcome.container->mainContext().save());
        }
        const QString folder = ApplicationStore::storeFolder(dataFolder.path());
        if (diskFull)
            QVERIFY(disk.fill(dataFolder.filePath(QStringLiteral("filler"))));
        else
            QVERIFY(disk.makeReadOnly());
        // Every file's digest is taken before the read-only open so that any write, new file or
        // removal shows in the comparison at the end.
        const QStringList before = filesWithDigests(folder);

        CapturedLog log;
        {
            auto outcome = ApplicationStore::open(dataFolder.path(), settings);
            // The open must still succeed, with the store read and no error, even though neither
            // the store nor its lock file can be written.
            QVERIFY2(outcome.container, qPrintable(outcome.error ? outcome.error->description : QString()));
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.container->database().health().readOnlyReason(), std::optional(reason));
            ModelContext& context = outcome.container->mainContext();
            const QList<PromptPtr> prompts = context.fetchPrompts();
            QCOMPARE(prompts.size(), 30);
            // The edit itself is allowed in memory; only the save is refused, and the change stays
            // pending.
            prompts.first()->update(QStringLiteral("changed"), QStringLiteral("changed"));
            const auto refused = context.save();
            QVERIFY(refused);
            QCOMPARE(refused->description,
                     reason + QStringLiteral(", so nothing is saved until Corvanthine starts again"));
            QVERIFY(context.hasChanges());
        }
        QVERIFY2(log.messages().contains(QStringLiteral("The library is opened read-only: ") + reason),
                 qPrintable(log.messages().join(QLatin1Char('\n'))));
        // The same names with the same digests show the open wrote nothing, not even a lock file
        // or a journal.
        QCOMPARE(filesWithDigests(folder), before);
    }

    // A store file this user may not write, in a folder they may write, is read as it is: the reason
    // names the file, every save is refused, and no file is left beside it that its owner cannot
    // write, so that the first start after the user mends its mode saves again. Journal files that an
    // earlier run left unwritable are named the same way.
    void aStoreFileThatCannotBeWrittenIsReadOnly_data() {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QStringList>("unwritable");
        QTest::addColumn<QString>("reason");
        // The file names in the reasons are set in typographic quotes, and the descriptions must
        // match them exactly.
        const QString storeReason = QStringLiteral("The store file “Corvanthine.store” is read-only");
        QTest::newRow("read-only store file") << "none" << 2 << QStringList{"Corvanthine.store"} << storeReason;
        QTest::newRow("its journal holds writes") << "writes" << 3 << QStringList{"Corvanthine.store"} << storeReason;
        QTest::newRow("its journal holds writes, no index")
            << "writes without index" << 3 << QStringList{"Corvanthine.store"} << storeReason;
        // Both journal files are unwritable here; the listing is sorted, so -shm comes before
        // -wal, while the reason names -wal first.
        QTest::newRow("journal files of an earlier run")
            << "left read-only" << 2 << QStringList{"Corvanthine.store-shm", "Corvanthine.store-wal"}
            << "The files “Corvanthine.store-wal” and “Corvanthine.store-shm” left by an earlier run are read-only";
    }
    void aStoreFileThatCannotBeWrittenIsReadOnly() {
        QFETCH(QString, journal);
        QFETCH(int, prompts);
        QFETCH(QStringList, unwritable);
        QFETCH(QString, reason);
        QTemporaryDir dataFolder;
        // The store file's path is built from the folder and ApplicationStore::fileName, the same
        // values open uses.
        const QString folder = ApplicationStore::storeFolder(dataFolder.path());
        const QString store = QDir(folder).filePath(ApplicationStore::fileName);
        // Two prompts go into the store file itself.
        addPrompts(dataFolder.path(), 2, false);
        // Both "writes" rows leave a third prompt in the journal only, which is why those rows
        // expect 3 prompts.
        if (journal.startsWith(QLatin1String("writes")))
            addPrompts(dataFolder.path(), 1, true);
        // Without its index the journal must still be read: this row expects 3 prompts too.
        if (journal == QLatin1String("writes without index"))
            QVERIFY(QFile::remove(store + QStringLiteral("-shm")));
        // An empty journal and a zero-filled index, both 0400, stand for what a read-only earlier
        // run left behind, while the store file itself stays writable.
        if (journal == QLatin1String("left read-only")) {
            // As an earlier run left them, with the mode of a store file made read-only at the time.
            writeFile(store + QStringLiteral("-wal"), QByteArray(), 0400);
            writeFile(store + QStringLiteral("-shm"), QByteArray(32768, '\0'), 0400);
        } else {
            QCOMPARE(::chmod(QFile::encodeName(store).constData(), 0400), 0);
        }
        // The data folder is handed to an ordinary account and the test then acts as that user,
        // because root would ignore the 0400 modes.
        QVERIFY(OrdinaryUser::handOver(dataFolder.path()));
        OrdinaryUser user;
        if (!user.isActive())
            QSKIP(qPrintable(QStringLiteral("The permission bits stop no write of root's, and this system lets the "
                                            "test act as no other user (%1)")
                                 .arg(user.problem())));
        // Checks the setup before the open: exactly the expected files lack the owner's write bit.
        QCOMPARE(filesTheOwnerCannotWrite(folder), unwritable);
        UserDefaults settings(dataFolder.filePath(QStringLiteral("settings.ini")));

        CapturedLog log;
        {
            auto outcome = ApplicationStore::open(dataFolder.path(), settings);
            QVERIFY2(outcome.container, qPrintable(outcome.error ? outcome.error->description : QString()));
            QCOMPARE(outcome.container->database().health().readOnlyReason(), std::optional(reason));
            ModelContext& context = outcome.container->mainContext();
            // The count includes a prompt left only in the journal, so the journal is read even
            // though nothing can be written.
            QCOMPARE(context.fetchPrompts().size(), prompts);
            context.insert(std::make_shared<Prompt>(QStringLiteral("new"), QStringLiteral("body")));
            const auto refused = context.save();
            QVERIFY(refused);
            QCOMPARE(refused->description,
                     reason + QStringLiteral(", so nothing is saved until Corvanthine starts again"));
        }
        QVERIFY(log.messages().contains(QStringLiteral("The library is opened read-only: ") + reason));
        // The open left no new file that its owner cannot write, so mending the listed files is
        // enough for the next start.
        QCOMPARE(filesTheOwnerCannotWrite(folder), unwritable);

        // The user mends the mode; the next start saves.
        for (const QString& name : unwritable)
            QCOMPARE(::chmod(QFile::encodeName(QDir(folder).filePath(name)).constData(), 0600), 0);
        auto outcome = ApplicationStore::open(dataFolder.path(), settings);
        QVERIFY(outcome.container);
        // With the modes mended the store opens writable, and the new prompt saves.
        QVERIFY(!outcome.container->database().health().readOnlyReason());
        ModelContext& context = outcome.container->mainContext();
        QCOMPARE(context.fetchPrompts().size(), prompts);
        context.insert(std::make_shared<Prompt>(QStringLiteral("new"), QStringLiteral("body")));
        const auto saved = context.save();
        QVERIFY2(!saved, qPrintable(saved ? saved->description : QString()));
    }

    void failuresAreKeptAndLogged_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("locationLogged");
        // The description and the details columns are matched as substrings; locationLogged says
        // whether the storage location was logged before the failure.
        QTest::newRow("no data folder") << "none"
                                        << "Cannot access the data folder"
                                        << "cannotAccessDataFolder" << false;
        QTest::newRow("a file in the folder's place") << "file"
                                                      << "could not be created"
                                                      << "mkdir" << false;
        QTest::newRow("a store that is not a database") << "garbage"
                                                        << "not a readable store"
                                                        << "SQLite error" << true;
        QTest::newRow("an older library that cannot be moved") << "unmovable"
                                                               << "could not be moved"
                                                               << "Could not copy" << false;
    }

    void failuresAreKeptAndLogged() {
        QFETCH(QString, setup);
        QFETCH(QString, description);
        QFETCH(QString, details);
        QFETCH(bool, locationLogged);

        QTemporaryDir dataFolder;
        UserDefaults defaults(dataFolder.filePath(QStringLiteral("settings.ini")));
        const QString folder = dataFolder.filePath(QStringLiteral("app.Corvanthine"));
        // A plain file where the store folder should be makes creating the folder fail.
        if (setup == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("unmovable")) {
            // An older store, default.store, at the root of the data folder must be moved into the
            // new folder; a directory named like its journal makes the copy fail.
            QFile older(dataFolder.filePath(QStringLiteral("default.store")));
            QVERIFY(older.open(QIODevice::WriteOnly));
            QVERIFY(QDir().mkpath(dataFolder.filePath(QStringLiteral("default.store-wal")))); // cannot be copied
        } else if (setup == QLatin1String("garbage")) {
            // A store file of 4096 bytes of 'g' exists but is not a database.
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/Corvanthine.store"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'g'));
        }

        CapturedLog log;
        const auto outcome =
            ApplicationStore::open(setup == QLatin1String("none") ? QString() : dataFolder.path(), defaults);
        QVERIFY(!outcome.container);
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->description.contains(description), qPrintable(outcome.error->description));
        QVERIFY2(outcome.error->details().contains(details), qPrintable(outcome.error->details()));

        // The failure is the last entry, logged at Fault level with the error's description.
        const LogEntry& last = log.entries().last();
        QCOMPARE(last.level, LogLevel::Fault);
        QCOMPARE(last.message, QStringLiteral("Failed to create store container: ") + outcome.error->description);
        bool sawLocation = false;
        for (const QString& message : log.messages())
            sawLocation |= message.startsWith(QLatin1String("Data storage location: "));
        QCOMPARE(sawLocation, locationLogged);
        // No empty store is created in the failed move's place, so the next start tries the move
        // again.
        if (setup == QLatin1String("unmovable")) // no empty library in its place: the next start tries again
            QVERIFY(!QFile::exists(folder + QStringLiteral("/Corvanthine.store")));
        if (setup == QLatin1String("garbage")) {
            QFile file(folder + QStringLiteral("/Corvanthine.store"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The unreadable store keeps its exact bytes after the failed open.
            QCOMPARE(file.readAll(), QByteArray(4096, 'g')); // never rewritten
        }
    }
};

CORVANTHINE_SCRATCH_DISK_TEST_MAIN_WITH(QCoreApplication, TestApplicationStore)
#include "test_application_store.moc"
