/*
 * Checks that a store survives its writer being killed in the middle of saving. A separate process
 * started from STORE_BURST_WRITER saves prompts into one file and prints a number for each save it
 * reports, and the test kills it with SIGKILL after some output. Each of three rounds reuses the
 * same file with its own title prefix. It then reopens the file, requires SQLite's integrity check
 * to return "ok", and requires every printed save to be found among the stored titles.
 */
#include "StoreProbe.h"
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

class TestStoreCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLosesNoConfirmedSave() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        for (int round = 0; round < 3; ++round) {
            const QString prefix = QStringLiteral("round %1 save ").arg(round);
            QProcess writer;
            writer.start(QStringLiteral(STORE_BURST_WRITER), {path, prefix});
            QVERIFY(writer.waitForStarted());
            QByteArray output;
            // Let it save for a while, then kill it wherever it is.
            QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).count('\n') >= 40 + round * 17, 20000);
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            // Lines printed just before the kill still count as reported saves, so they are
            // collected as well.
            output += writer.readAllStandardOutput();

            auto opened = ModelContainer::open(path);
            QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
            auto& container = *std::get<std::unique_ptr<ModelContainer>>(opened);
            QCOMPARE(container.database().integrityCheck(), QStringLiteral("ok"));
            QSet<QString> stored;
            for (const PromptPtr& prompt : container.mainContext().fetchPrompts())
                stored.insert(prompt->title());

            // Each non-empty line is the number of a save the writer reported; in round 0 a line
            // "7" must be stored as "round 0 save 7".
            for (const QByteArray& line : output.split('\n')) {
                if (line.isEmpty())
                    continue;
                const int number = line.toInt();
                const QString title = prefix + QString::number(number);
                // Save 3k+1 inserts a prompt that save 3k+2 renames; that rename may have landed
                // just before the kill without being confirmed.
                const bool mayBeRenamed = number % 3 == 1;
                QVERIFY2(stored.contains(title) ||
                             (mayBeRenamed && stored.contains(prefix + QString::number(number + 1))),
                         qPrintable(title));
            }
        }
    }
};

CORVANTHINE_TEST_MAIN(TestStoreCrash)
#include "test_store_crash.moc"
