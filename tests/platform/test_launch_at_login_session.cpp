#include "TestEnvironment.h"
#include "platform/DesktopEntry.h"
#include "platform/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Whether an X window titled "Corvanthine" belongs to the process.
bool hasMainWindow(qint64 pid) {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(pid),
                  QStringLiteral("--name"), QStringLiteral("^Corvanthine$")});
    return search.waitForFinished(10000) && search.exitCode() == 0 && !search.readAllStandardOutput().isEmpty();
}

} // namespace

// What a desktop session does after login: read the autostart entry that "Launch at Login" wrote
// and run the command it names.
class TestLaunchAtLoginSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sessionStartsCorvanthine() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool finds the window");
        XdgAutostartLoginItem loginItem(QStringLiteral(CORVANTHINE_PROGRAM));
        QCOMPARE(loginItem.setEnabled(true), std::nullopt);

        QFile file(XdgAutostartLoginItem::entryFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll());
        QVERIFY(entry);
        QCOMPARE(entry->stringValue(QStringLiteral("Type")), QStringLiteral("Application"));
        QVERIFY(!entry->booleanValue(QStringLiteral("Hidden")).value_or(false));
        QVERIFY(entry->booleanValue(QStringLiteral("X-GNOME-Autostart-enabled")).value_or(true));
        const std::optional<QStringList> command = entry->execArguments();
        QVERIFY(command && !command->isEmpty());

        // The temporary data and config folders of this test, and the X server it runs under.
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(command->first(), command->mid(1));
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(hasMainWindow(program.processId()), 30000);
        QVERIFY(program.state() == QProcess::Running);
        // It opened its library in the temporary data folder, not anywhere else.
        QVERIFY(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") +
                                  QStringLiteral("/app.Corvanthine/Corvanthine.store")));

        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(10000);
        }
        QCOMPARE(loginItem.setEnabled(false), std::nullopt);
    }
};

CORVANTHINE_TEST_MAIN(TestLaunchAtLoginSession)
#include "test_launch_at_login_session.moc"
