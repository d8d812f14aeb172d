/*
 * Checks which command opens a desktop's keyboard settings. A data table pairs a desktop value and
 * a list of installed programs with the expected command, and the test runs
 * ::keyboardSettingsCommand with a lookup that answers from that list. An empty expected list
 * stands for "no command". A last test sets XDG_CURRENT_DESKTOP to an unknown name and requires
 * DesktopKeyboardSettings::open to fail with a reason that names it.
 */
#include "TestEnvironment.h"
#include "platform/SystemSettingsPage.h"

#include <QCoreApplication>

// Which program shows the keyboard settings of a desktop, given the programs installed.
class TestSystemSettingsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyboardSettingsCommand_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("command");
        // Most rows offer all three programs, so the desktop value alone decides the choice; the
        // row with nothing installed shows that a known desktop still yields no command without
        // its program.
        const QStringList everything{QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings5"),
                                     QStringLiteral("xfce4-keyboard-settings")};
        QTest::newRow("GNOME") << QStringLiteral("GNOME") << everything
                               << QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("keyboard")};
        // The desktop value can hold several colon-separated names; this row expects GNOME to be
        // picked out of the list.
        QTest::newRow("Ubuntu's list") << QStringLiteral("ubuntu:GNOME") << everything
                                       << QStringList{QStringLiteral("gnome-control-center"),
                                                      QStringLiteral("keyboard")};
        // The installed list holds only systemsettings5, so that program with kcm_keys is the
        // expected command.
        QTest::newRow("Plasma 5 without the Plasma 6 name")
            << QStringLiteral("KDE") << everything
            << QStringList{QStringLiteral("systemsettings5"), QStringLiteral("kcm_keys")};
        QTest::newRow("case does not matter")
            << QStringLiteral("xfce") << everything << QStringList{QStringLiteral("xfce4-keyboard-settings")};
        QTest::newRow("settings program missing") << QStringLiteral("GNOME") << QStringList() << QStringList();
        QTest::newRow("unknown desktop") << QStringLiteral("Openbox") << everything << QStringList();
        QTest::newRow("no desktop named") << QString() << everything << QStringList();
    }

    void keyboardSettingsCommand() {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, command);
        const std::optional<QStringList> found =
            ::keyboardSettingsCommand(desktop, [&](const QString& program) { return installed.contains(program); });
        // value_or turns "no command" into an empty list, which is what the rows expecting nothing
        // compare against.
        QCOMPARE(found.value_or(QStringList()), command);
    }

    void nothingToOpenSaysWhy() {
        // An unrecognised desktop gives nothing to open; the check requires the reason text to
        // quote the name it was given.
        qputenv("XDG_CURRENT_DESKTOP", "NoSuchDesktop");
        DesktopKeyboardSettings page;
        const SystemSettingsPage::OpenResult result = page.open();
        QVERIFY(!result.opened);
        // QVERIFY2 prints the reason when the check fails.
        QVERIFY2(result.reason.contains(QLatin1String("NoSuchDesktop")), qPrintable(result.reason));
    }
};

CORVANTHINE_TEST_MAIN(TestSystemSettingsPage)
#include "test_system_settings_page.moc"
