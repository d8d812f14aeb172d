/*
 * Tests ApplicationStore::open on a temporary data folder, checking both the outcome it returns (a
 * container, or an error with description and details, a storeInUse flag, the store's file path)
 * and what it logs, captured by CapturedLog. Each test builds its own UserDefaults file inside
 * that folder. An outcome that holds a container keeps the store open and its lock taken.
 * Assigning an empty outcome releases both, so a later open in the same process can succeed.
 * Failures are provoked by placing files or folders where the store folder, the store, or an older
 * library is looked for.
 */
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "core/ApplicationStore.h"
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>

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
        QCOMPARE(outcome.storeFilePath, dataFolder.filePath(QStringLiteral("app.Corvanthine/Corvanthine.store")));
        QVERIFY(QFile::exists(outcome.storeFilePath));
        QVERIFY(log.messages().contains(QStringLiteral("Data storage location: ") + outcome.storeFilePath));
        // The success message must be the last line logged, after the storage location line.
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
        QVERIFY(QFile::exists(dataFolder.filePath(QStringLiteral("app.Corvanthine/Corvanthine.store.lock"))));

        // The lock file is taken as another process's would be: it names this live process.
        CapturedLog log;
        auto second = ApplicationStore::open(dataFolder.path(), defaults);
        QVERIFY(!second.container);
        // Being refused for the lock is reported as storeInUse, not only as a general error.
        QVERIFY(second.storeInUse);
        // The pid in the message comes from the lock file, so here it is this test's own pid, e.g.
        // "(process 4242)".
        QCOMPARE(second.error->description,
                 QStringLiteral("The library is already open in another Corvanthine (process %1).")
                     .arg(QCoreApplication::applicationPid()));
        // A refused open must not report success in the log.
        QVERIFY(!log.messages().contains(QStringLiteral("Store container initialized successfully")));

        // Releasing the first outcome frees the lock, so the next open gets a container.
        first = {};
        QVERIFY(ApplicationStore::open(dataFolder.path(), defaults).container);
    }

    // Columns: the setup key acted on below, a substring expected in the description, a substring
    // expected in details(), and whether the storage location line was logged. Of these rows, only
    // the unreadable store expects that line.
    void failuresAreKeptAndLogged_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("locationLogged");
        QTest::newRow("no data folder") << "none"
                                        << "Cannot access the data folder"
                                        << "cannotAccessDataFolder" << false;
        QTest::newRow("a file in the folder's place") << "file"
                                                      << "could not be created"
                                                      << "create_directories" << false;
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
        // "file" puts a plain file where the app.Corvanthine folder belongs; "none" needs no setup
        // because it passes an empty data folder path instead.
        if (setup == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("unmovable")) {
            // An older library sits in the data folder itself as default.store, which open tries
            // to move into the new folder.
            QFile older(dataFolder.filePath(QStringLiteral("default.store")));
            QVERIFY(older.open(QIODevice::WriteOnly));
            QVERIFY(QDir().mkpath(dataFolder.filePath(QStringLiteral("default.store-wal")))); // cannot be copied
        } else if (setup == QLatin1String("garbage")) {
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/Corvanthine.store"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of 'g' fill the store file with content that is not a database.
            file.write(QByteArray(4096, 'g'));
        }

        CapturedLog log;
        // An empty path stands for having no data folder at all.
        const auto outcome =
            ApplicationStore::open(setup == QLatin1String("none") ? QString() : dataFolder.path(), defaults);
        QVERIFY(!outcome.container);
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->description.contains(description), qPrintable(outcome.error->description));
        QVERIFY2(outcome.error->details().contains(details), qPrintable(outcome.error->details()));

        // The failure must be the final log entry, at Fault level, carrying the same description
        // the outcome holds.
        const LogEntry& last = log.entries().last();
        QCOMPARE(last.level, LogLevel::Fault);
        QCOMPARE(last.message, QStringLiteral("Failed to create store container: ") + outcome.error->description);
        bool sawLocation = false;
        // Any line with the storage location prefix counts, whatever path follows it.
        for (const QString& message : log.messages())
            sawLocation |= message.startsWith(QLatin1String("Data storage location: "));
        QCOMPARE(sawLocation, locationLogged);
        if (setup == QLatin1String("unmovable")) // no empty library in its place: the next start tries again
            QVERIFY(!QFile::exists(folder + QStringLiteral("/Corvanthine.store")));
        if (setup == QLatin1String("garbage")) {
            QFile file(folder + QStringLiteral("/Corvanthine.store"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray(4096, 'g')); // never rewritten
        }
    }
};

CORVANTHINE_TEST_MAIN(TestApplicationStore)
#include "test_application_store.moc"
