// The real program, started as a person or a desktop session starts it, in the test's own folders.
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <csignal>

namespace {

QString storeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/app.Corvanthine");
}

QString storePath() {
    return storeFolder() + QStringLiteral("/Corvanthine.store");
}

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(missing)");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

bool xdotool(const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ran =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ran;
}

// The program in the test's folders (inherited from the environment), its log kept as it comes.
class Program {
public:
    Program() {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_log += QString::fromUtf8(m_process.readAllStandardError()); });
        m_process.start(QStringLiteral(CORVANTHINE_BINARY), {});
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess& process() { return m_process; }
    const QString& log() const { return m_log; }
    // Where a systemd journal runs, the program logs there instead: every line counts as seen.
    static bool logIsReadable() { return !QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket")); }
    bool logged(const QString& text) const { return !logIsReadable() || m_log.contains(text); }
    void signal(int signalNumber) const { ::kill(pid_t(m_process.processId()), signalNumber); }
    // The program's windows on screen.
    int visibleWindows() const {
        QByteArray windows;
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(m_process.processId())},
                &windows);
        return int(windows.trimmed().split('\n').size() - (windows.trimmed().isEmpty() ? 1 : 0));
    }
    bool waitForExit() {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, 20000);
    }

private:
    QProcess m_process;
    QString m_log;
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // No onboarding window: the main window keeps the keyboard.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvanthine"),
                           QStringLiteral("Corvanthine"));
        settings.setValue(SettingsKeys::hasShownSplashScreen, true);
    }
    void cleanup() {
        QDir(storeFolder()).removeRecursively();
        QDir(SingleInstance::defaultServerPath()).removeRecursively();
    }

    void endingSignalsQuitThroughTheEventLoop_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void endingSignalsQuitThroughTheEventLoop() {
        QFETCH(int, signalNumber);
        Program program;
        // The store is open (its journal exists) and the library has been read.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storePath() + QStringLiteral("-wal")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(program.logged(QStringLiteral("Store container initialized successfully")), 20000);

        program.signal(signalNumber);
        QVERIFY(program.waitForExit());
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QVERIFY2(program.logged(QStringLiteral("Received signal %1, quitting").arg(signalNumber)),
                 qPrintable(program.log()));
        // Closed as on "Quit": the journal is folded into the file and removed.
        QVERIFY(!QFile::exists(storePath() + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(storePath() + QStringLiteral("-shm")));
        QCOMPARE(StoreProbe::pragma(storePath(), "integrity_check"), QStringLiteral("ok"));
    }

    void anUnusableInstanceSocketNeitherStopsAStartNorLetsTwoOpenTheStore() {
        if (!Program::logIsReadable())
            QSKIP("The program logs to the systemd journal here; this test follows its log on stderr.");
        // Something that is no socket where the single-instance socket belongs.
        QVERIFY(QDir().mkpath(SingleInstance::defaultServerPath()));
        const QString opened = QStringLiteral("Store container initialized successfully");
        const QString inUse = QStringLiteral("Failed to create store container: The library is already open in another "
                                             "Corvanthine");

        // Two starts at the same moment: one opens the library, the other says why it cannot.
        Program first;
        Program second;
        const auto settled = [&](const Program& program) {
            return program.log().contains(opened) || program.log().contains(inUse);
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(first) && settled(second), 20000);
        QCOMPARE(int(first.log().contains(opened)) + int(second.log().contains(opened)), 1);
        Program& refused = first.log().contains(opened) ? second : first;
        QVERIFY(refused.log().contains(QStringLiteral("Cannot make sure Corvanthine runs only once: ")));
        // Neither ended: the refused one shows its window with the message.
        QTRY_COMPARE_WITH_TIMEOUT(refused.visibleWindows(), 1, 10000);
        QCOMPARE(first.process().state(), QProcess::Running);
        QCOMPARE(second.process().state(), QProcess::Running);

        for (Program* program : {&first, &second}) {
            program->signal(SIGTERM);
            QVERIFY(program->waitForExit());
            QCOMPARE(program->process().exitCode(), 0);
        }
        QCOMPARE(StoreProbe::pragma(storePath(), "integrity_check"), QStringLiteral("ok"));
    }

    void aDamagedStoreIsShownAndNeverWritten() {
        if (!Program::logIsReadable())
            QSKIP("The program logs to the systemd journal here; this test follows its log on stderr.");
        // A library whose history table has lost its root page.
        QDir().mkpath(storeFolder());
        damageHistoryOfNewLibrary(storePath());
        const QByteArray before = fileDigest(storePath());

        Program program;
        QTRY_VERIFY_WITH_TIMEOUT(
            program.logged(QStringLiteral("The store file is damaged; nothing more will be written to it: ")), 20000);
        QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("^Corvanthine$"), QStringLiteral("windowfocus"),
                         QStringLiteral("--sync")}));
        QCOMPARE(program.visibleWindows(), 1);
        // A new prompt, typed and saved as a person would: the save is refused and the file untouched.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
        QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows(), 2, 10000); // the editor sheet
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QStringLiteral("Typed while damaged")}));
        // Into the body: a click in the sheet's text area (Tab goes to the header's buttons).
        QByteArray geometry;
        QVERIFY(
            xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")},
                    &geometry));
        const auto field = [&geometry](const char* name) {
            for (const QByteArray& line : geometry.split('\n')) {
                if (line.startsWith(name))
                    return line.mid(int(qstrlen(name)) + 1).toInt();
            }
            return 0;
        };
        QVERIFY(
            xdotool({QStringLiteral("mousemove"), QString::number(field("X") + field("WIDTH") / 4),
                     QString::number(field("Y") + field("HEIGHT") / 3), QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Its body")}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
        QTRY_VERIFY_WITH_TIMEOUT(program.logged(QStringLiteral("Data error in saving prompt: The store file is "
                                                               "damaged, so nothing more is written to it")),
                                 10000);
        QCOMPARE(program.visibleWindows(), 2); // the editor stays open with what was typed

        program.signal(SIGTERM);
        QVERIFY(program.waitForExit());
        QCOMPARE(program.process().exitCode(), 0);
        QCOMPARE(fileDigest(storePath()), before);
        QVERIFY(!QFile::exists(storePath() + QStringLiteral("-wal")));
    }
};

CORVANTHINE_TEST_MAIN(TestProgram)
#include "test_program.moc"
