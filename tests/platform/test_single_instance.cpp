/*
 * Tests SingleInstance, which claims a local socket path: the first claimant becomes primary and
 * serves it, later claims connect, ask for a reopen and come back as secondary, and an unusable
 * path yields Failed with a reason. Claims run both in this process and through the
 * single_instance_peer program, which prints its role and each reopen it receives, so outcomes are
 * read from its standard output and exit code. Each test uses a socket named after itself under
 * XDG_RUNTIME_DIR, except the first, which uses the default path.
 */
#include "TestEnvironment.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

class TestSingleInstance : public QObject {
    Q_OBJECT

    // A socket of its own for each test, in the private runtime folder the environment provides.
    static QString serverPath() {
        // For example "$XDG_RUNTIME_DIR/otherRequestsAreRefused", so no test meets a socket left
        // by another.
        return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
            .filePath(QString::fromLatin1(QTest::currentTestFunction()));
    }

    static void startPeer(QProcess& peer, const QString& path) {
        // Only stderr is forwarded; stdout stays readable so the test can check the printed role
        // and reopen lines.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The peer takes the socket path as its only argument.
        peer.start(QStringLiteral(SINGLE_INSTANCE_PEER), {path});
    }

private Q_SLOTS:
    void laterClaimAsksTheFirstToReopen() {
        const QString path = SingleInstance::defaultServerPath();
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));

        auto first = SingleInstance::claim();
        QCOMPARE(first->role(), SingleInstance::Role::Primary);
        QVERIFY(first->errorString().isEmpty());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // The socket must grant no read or write access to group or others.
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
        QSignalSpy reopens(first.get(), &SingleInstance::reopenRequested);

        for (int start = 1; start <= 2; ++start) {
            auto later = SingleInstance::claim();
            QCOMPARE(later->role(), SingleInstance::Role::Secondary);
            QVERIFY2(later->errorString().isEmpty(), qPrintable(later->errorString()));
            // The count must rise before claim returns, so the primary handles each reopen while
            // the later claim is still running in this same thread.
            QCOMPARE(reopens.size(), start);
        }

        // Once the first is gone, the next start runs the application itself.
        first.reset();
        // Destroying the primary removes its socket file, and the next claim becomes primary.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(SingleInstance::claim()->isPrimary());
    }

    void secondProcessAsksToReopenAndEnds() {
        auto running = SingleInstance::claim(serverPath());
        QVERIFY(running->isPrimary());
        QSignalSpy reopens(running.get(), &SingleInstance::reopenRequested);

        QProcess peer;
        startPeer(peer, serverPath());
        // Keep the event loop turning: the peer waits for this process's answer.
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QProcess::NotRunning, 20000);
        QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(peer.exitCode(), 0);
        // Exactly "secondary\n" means the primary answered; without an answer the peer appends the
        // error text after a space.
        QCOMPARE(peer.readAllStandardOutput(), QByteArray("secondary\n"));
        QCOMPARE(reopens.size(), 1);
    }

    void socketLeftByKilledProcessDoesNotBlockStart() {
        const QString path = serverPath();
        QProcess crashed;
        startPeer(crashed, path);
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += crashed.readAllStandardOutput()).contains("primary\n"), 20000);
        crashed.kill();
        QVERIFY(crashed.waitForFinished());
        QVERIFY2(QFileInfo::exists(path), "the killed process leaves its socket behind");

        // A stale socket file with nothing listening does not make the claim secondary or failed;
        // the new primary takes over the path and answers the claim that follows.
        auto instance = SingleInstance::claim(path);
        QCOMPARE(instance->role(), SingleInstance::Role::Primary);
        QSignalSpy reopens(instance.get(), &SingleInstance::reopenRequested);
        QVERIFY(SingleInstance::claim(path)->role() == SingleInstance::Role::Secondary);
        QCOMPARE(reopens.size(), 1);
    }

    void simultaneousStartsMakeOnePrimary() {
        const QString path = serverPath();
        // Five peers race for one path; exactly one must stay running as primary while the other
        // four end as secondaries.
        std::array<QProcess, 5> peers;
        for (QProcess& peer : peers)
            startPeer(peer, path);

        auto finished = [&] {
            return std::count_if(peers.begin(), peers.end(),
                                 [](const QProcess& p) { return p.state() == QProcess::NotRunning; });
        };
        // Waits until all but one have exited; the survivor stays up because a primary peer runs
        // its event loop until it is killed.
        QTRY_COMPARE_WITH_TIMEOUT(finished(), qsizetype(peers.size() - 1), 20000);
        QProcess* primary = nullptr;
        for (QProcess& peer : peers) {
            if (peer.state() != QProcess::NotRunning) {
                primary = &peer;
                continue;
            }
            QCOMPARE(peer.exitCode(), 0);
            QCOMPARE(peer.readAllStandardOutput(), QByteArray("secondary\n"));
        }
        QVERIFY(primary);
        QByteArray output;
        // readAllStandardOutput returns only new bytes, so output accumulates until each of the
        // four secondaries has produced one reopen line.
        QTRY_COMPARE_WITH_TIMEOUT((output += primary->readAllStandardOutput()).count("reopen\n"),
                                  qsizetype(peers.size() - 1), 10000);
        // The role line comes before any reopen line, since the peer prints it before entering its
        // event loop.
        QVERIFY(output.startsWith("primary\n"));
        primary->kill();
        primary->waitForFinished();
    }

    void otherRequestsAreRefused() {
        auto running = SingleInstance::claim(serverPath());
        QVERIFY(running->isPrimary());
        QSignalSpy reopens(running.get(), &SingleInstance::reopenRequested);

        // Neither an unknown command nor 100 bytes without a line end may count as a reopen; the
        // server must close the connection without replying.
        for (const QByteArray& request : {QByteArray("quit\n"), QByteArray(100, 'x')}) {
            QLocalSocket stranger;
            stranger.connectToServer(serverPath());
            QVERIFY(stranger.waitForConnected(1000));
            stranger.write(request);
            QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
            QVERIFY(stranger.readAll().isEmpty());
        }
        QCOMPARE(reopens.size(), 0);
    }

    void unusableFolderFailsWithItsReason() {
        // The folder "missing" does not exist, and the error text must name it.
        const QString path = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("missing/socket"));
        auto instance = SingleInstance::claim(path);
        QCOMPARE(instance->role(), SingleInstance::Role::Failed);
        QVERIFY(!instance->isPrimary());
        QVERIFY2(instance->errorString().contains(QStringLiteral("missing")), qPrintable(instance->errorString()));
    }
};

CORVANTHINE_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
