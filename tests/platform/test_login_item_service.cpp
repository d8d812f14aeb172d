/*
 * Tests the XDG autostart login item by pointing XDG_CONFIG_HOME at a fresh folder for each test
 * function, then enabling, checking and disabling the entry through XdgAutostartLoginItem and
 * reading the written file back with DesktopEntry. Status rows write hand-made entries and check
 * which of them count as enabled. Round-trip rows place a shell marker program at an awkward path,
 * register it, have gio launch the entry, and compare the path the script saw with the registered
 * one. Failure tests put a file or folder where the autostart folder or entry belongs and check
 * that the error text names the entry path.
 */
#include "TestEnvironment.h"
#include "platform/DesktopEntry.h"
#include "platform/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Returns an empty array when the file cannot be opened, so a marker that is not written yet
// compares unequal instead of failing the read.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent folders first, and succeeds only when every byte was written.
bool writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A program that writes the path it was started as into the file named by $LAUNCH_MARKER.
bool writeMarkerProgram(const QString& path) {
    // $0 is the path the shell was started as, so the marker records exactly the path the launcher
    // used; printf '%s' writes no trailing newline, so the marker can equal the program path.
    if (!writeFile(path, "#!/bin/sh\nprintf '%s' \"$0\" > \"$LAUNCH_MARKER\"\n"))
        return false;
    // Owner-only read, write and execute, enough for the launcher to run the script.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// m_root lasts for the whole run and is shared by all tests, so programs and markers of earlier
// rows remain beside later ones; only m_configHome is replaced per test function.
class TestLoginItemService : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_configHome;

private Q_SLOTS:
    // Each test gets its own config folder, named with the characters that quoting must survive.
    void init() {
        // For example ".../config home $HOME %u/registersReportsAndRemoves": the space, "$HOME"
        // and "%u" sit in a shared parent folder and the test function name is a subfolder of it.
        m_configHome = m_root.filePath(QStringLiteral("config home $HOME %u/") +
                                       QString::fromLatin1(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(m_configHome));
        // entryFilePath resolves below this variable, so each test's entry lands in its own
        // folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome));
        // Cleared so that defaultProgram falls back to the running executable unless a test sets
        // APPIMAGE itself.
        qunsetenv("APPIMAGE");
    }

    void entryLivesInTheAutostartFolder() {
        QCOMPARE(XdgAutostartLoginItem::entryFilePath(), m_configHome + "/autostart/app.Corvanthine.desktop");
        QCOMPARE(XdgAutostartLoginItem::defaultProgram(), QCoreApplication::applicationFilePath());
        // With APPIMAGE set, defaultProgram returns it instead of the executable's path; init
        // clears it again before the next test.
        qputenv("APPIMAGE", "/home/me/Apps/Corvanthine.AppImage");
        QCOMPARE(XdgAutostartLoginItem::defaultProgram(), QStringLiteral("/home/me/Apps/Corvanthine.AppImage"));
    }

    void registersReportsAndRemoves() {
        XdgAutostartLoginItem item(QStringLiteral("/opt/Corvanthine/bin/corvanthine"));
        const QString path = XdgAutostartLoginItem::entryFilePath();
        // The fresh config folder holds no entry yet, so the item starts off.
        QVERIFY(!item.isEnabled());

        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(readFile(path));
        QVERIFY(entry);
        QCOMPARE(entry->stringValue(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry->stringValue(QStringLiteral("Name")), QStringLiteral("Corvanthine"));
        QCOMPARE(entry->stringValue(QStringLiteral("Icon")), QStringLiteral("app.Corvanthine"));
        // The program comes back as a single argument, with no field code after it.
        QCOMPARE(entry->execArguments(), QStringList{QStringLiteral("/opt/Corvanthine/bin/corvanthine")});

        // Registering again keeps one entry that is still on.
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());

        QCOMPARE(item.setEnabled(false), std::nullopt);
        // Disabling deletes the entry file rather than leaving it behind with Hidden=true.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!item.isEnabled());
        // An entry that is already gone counts as removed.
        QCOMPARE(item.setEnabled(false), std::nullopt);
    }

    // The rows show isEnabled accepting quoted or unquoted Exec, spaces around "=", trailing field
    // codes, comments and later groups, and refusing hidden or switched-off entries, a different
    // first argument, a missing Exec, unmatched quotes and any file whose first group is not
    // [Desktop Entry].
    void statusReadsTheEntry_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Corvanthine\n";
        QTest::newRow("this program") << head + "Exec=\"/opt/c/corvanthine\"\n" << true;
        QTest::newRow("unquoted, spaces round =") << head + "Exec = /opt/c/corvanthine\n" << true;
        QTest::newRow("with a field code") << head + "Exec=/opt/c/corvanthine %U\n" << true;
        QTest::newRow("comments and other groups")
            << "# made by hand\n" + head + "Exec=/opt/c/corvanthine\n\n[Desktop Action New]\nExec=other\n"
            << true;
        QTest::newRow("hidden") << head + "Exec=/opt/c/corvanthine\nHidden=true\n" << false;
        QTest::newRow("not hidden") << head + "Exec=/opt/c/corvanthine\nHidden=false\n" << true;
        QTest::newRow("switched off") << head + "Exec=/opt/c/corvanthine\nX-GNOME-Autostart-enabled=false\n" << false;
        // The program appears only as a later argument, which does not count: the first argument
        // decides.
        QTest::newRow("another program") << head + "Exec=/usr/bin/other /opt/c/corvanthine\n" << false;
        QTest::newRow("no command") << head << false;
        QTest::newRow("broken quoting") << head + "Exec=\"/opt/c/corvanthine\n" << false;
        QTest::newRow("no desktop entry group") << QByteArray("Exec=/opt/c/corvanthine\n") << false;
        QTest::newRow("another group first") << "[Other]\nA=b\n" + head + "Exec=/opt/c/corvanthine\n" << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void statusReadsTheEntry() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        // All rows share one folder because it is named by the test function; opening WriteOnly
        // truncates, so nothing of an earlier row's entry survives.
        QVERIFY(writeFile(XdgAutostartLoginItem::entryFilePath(), contents));
        QCOMPARE(XdgAutostartLoginItem(QStringLiteral("/opt/c/corvanthine")).isEnabled(), enabled);
    }

    // The entry names a symlink with a space in its name rather than the program, and isEnabled
    // must still report true, so the comparison has to follow the link to the program.
    void aLinkToTheProgramCounts() {
        const QString program = m_root.filePath(QStringLiteral("bin/corvanthine"));
        QVERIFY(writeMarkerProgram(program));
        const QString link = m_root.filePath(QStringLiteral("link to corvanthine"));
        QVERIFY(QFile::link(program, link));
        QVERIFY(writeFile(XdgAutostartLoginItem::entryFilePath(),
                          "[Desktop Entry]\nType=Application\nExec=\"" + QFile::encodeName(link) + "\"\n"));
        QVERIFY(XdgAutostartLoginItem(program).isEnabled());
    }

    // The written command names the program exactly, for this reader and for GLib's, which desktop
    // sessions use to start autostart entries.
    void oddProgramPathsRoundTrip_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("spaces") << QStringLiteral("My Apps/Corvanthine 1.0");
        QTest::newRow("dollar") << QStringLiteral("$HOME and ${PATH}");
        QTest::newRow("percent") << QStringLiteral("100% sure %u %f %%");
        QTest::newRow("quotes") << QStringLiteral("\"double\" and 'single'");
        QTest::newRow("backtick") << QStringLiteral("`id` $(id)");
        QTest::newRow("backslash") << QStringLiteral("back\\slash\\");
        QTest::newRow("tab and semicolon") << QStringLiteral("tab\there; & | < > * ? # ~");
        QTest::newRow("line break") << QStringLiteral("line\nbreak");
        QTest::newRow("not ascii") << QStringLiteral("Prompts \u00e9t\u00e9 \u2603");
    }

    void oddProgramPathsRoundTrip() {
        QFETCH(QString, folder);
        // "run me" puts a space in the file name as well, in every row.
        const QString program = m_root.filePath(folder + QStringLiteral("/run me"));
        QVERIFY(writeMarkerProgram(program));
        XdgAutostartLoginItem item(program);
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(readFile(XdgAutostartLoginItem::entryFilePath()));
        QVERIFY(entry);
        // Only the last argument is checked; the parsed command must end with exactly the program
        // path.
        QCOMPARE(entry->execArguments().value_or(QStringList()).last(), program);

        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        QVERIFY2(!gio.isEmpty(), "gio (Debian package libglib2.0-bin) reads the entry as a desktop session does");
        // Each row gets its own marker, since m_root is shared and a stale marker from another row
        // would otherwise satisfy the comparison.
        const QString marker =
            m_root.filePath(QStringLiteral("marker-") + QString::fromLatin1(QTest::currentDataTag()));
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LAUNCH_MARKER"), marker);
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        // gio launch reads and starts the entry through GLib, as a desktop session would.
        launcher.start(gio, {QStringLiteral("launch"), XdgAutostartLoginItem::entryFilePath()});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        // gio can exit before the script has run, so the marker is polled for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(marker)), program, 10000);
    }

    void failuresCarryTheFileError() {
        XdgAutostartLoginItem item(QStringLiteral("/opt/c/corvanthine"));
        // A file where the autostart folder belongs: nothing can be written below it.
        QVERIFY(writeFile(m_configHome + QStringLiteral("/autostart"), "not a folder"));
        const std::optional<QString> writeError = item.setEnabled(true);
        QVERIFY(writeError);
        QVERIFY2(writeError->contains(XdgAutostartLoginItem::entryFilePath()), qPrintable(*writeError));
        QVERIFY(!writeError->startsWith(QLatin1Char('(')));
        // A failed write leaves the item reported as off.
        QVERIFY(!item.isEnabled());

        // A folder in the entry's place cannot be removed as the entry.
        QVERIFY(QFile::remove(m_configHome + QStringLiteral("/autostart")));
        // Writing a file inside the entry path turns that path into a non-empty folder.
        QVERIFY(writeFile(XdgAutostartLoginItem::entryFilePath() + QStringLiteral("/inside"), "x"));
        const std::optional<QString> removeError = item.setEnabled(false);
        QVERIFY(removeError);
        QVERIFY2(removeError->contains(XdgAutostartLoginItem::entryFilePath()), qPrintable(*removeError));
    }
};

CORVANTHINE_TEST_MAIN(TestLoginItemService)
#include "test_login_item_service.moc"
