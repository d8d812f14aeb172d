/*
 * Installs the build once with cmake into a temporary prefix whose name contains a space, then
 * checks what a desktop needs from the installed files. The checks cover the executable, the
 * desktop entry, and the icons in the hicolor theme. The entry is read with the project's
 * DesktopEntry parser and also run through desktop-file-validate. Every test reads from m_prefix,
 * so all of them depend on the install in initTestCase having succeeded.
 */
#include "TestEnvironment.h"
#include "platform/DesktopEntry.h"
#include "ui/kit/ApplicationIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Returns an empty array when the file cannot be opened, so the checks that follow fail instead of
// erroring.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// `cmake --install` into a fresh prefix puts in place what a desktop needs to list, start and show
// Corvanthine.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Set once in initTestCase and read by every test after it.
    QString m_prefix;

private Q_SLOTS:
    void initTestCase() {
        // The space in the folder name checks that the install works with a prefix containing a
        // space.
        m_prefix = m_root.filePath(QStringLiteral("prefix with space"));
        QProcess install;
        // cmake's error output is passed through to the test's own error output, where it can be
        // seen when the install fails.
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The cmake executable and the build directory come from the macros CMAKE_COMMAND_PATH and
        // BUILD_DIR.
        install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
        // Allows the install up to 120000 ms, that is two minutes.
        QVERIFY(install.waitForFinished(120000));
        QCOMPARE(install.exitStatus(), QProcess::NormalExit);
        QCOMPARE(install.exitCode(), 0);
    }

    void programIsInstalled() {
        const QFileInfo program(m_prefix + QStringLiteral("/bin/corvanthine"));
        QVERIFY(program.isFile());
        QVERIFY(program.isExecutable());
    }

    void desktopEntryListsTheProgram() {
        const QString path = m_prefix + QStringLiteral("/share/applications/app.Corvanthine.desktop");
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(readFile(path));
        QVERIFY(entry);
        QCOMPARE(entry->stringValue(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry->stringValue(QStringLiteral("Name")), QStringLiteral("Corvanthine"));
        // The Exec line must yield exactly one argument, the bare program name, so it is found
        // through the search path.
        QCOMPARE(entry->execArguments(), QStringList{QStringLiteral("corvanthine")});
        QCOMPARE(entry->stringValue(QStringLiteral("Icon")), QStringLiteral("app.Corvanthine"));
        // Categories is a semicolon-separated list; splitting it lets Utility appear at any
        // position.
        QVERIFY(entry->stringValue(QStringLiteral("Categories")).split(QLatin1Char(';')).contains("Utility"));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test instead of skipping it.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate (Debian package desktop-file-utils) checks the entry");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {path});
        QVERIFY(validate.waitForFinished(30000));
        // The output is merged, and any text at all counts as a failure, even when the exit code
        // is 0.
        QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(), "the entry is not valid");
    }

    void iconIsInTheHicolorTheme() {
        const QString icons = m_prefix + QStringLiteral("/share/icons/hicolor");
        const QByteArray svg = readFile(icons + QStringLiteral("/scalable/apps/app.Corvanthine.svg"));
        QVERIFY(svg.contains("<svg"));
        const QImage png(icons + QStringLiteral("/256x256/apps/app.Corvanthine.png"));
        QCOMPARE(png.size(), QSize(256, 256));

        // A desktop that looks the name up in the theme finds it; the theme's description comes
        // with the desktop (the hicolor-icon-theme package), here a minimal one of its own.
        const QString system = m_root.filePath(QStringLiteral("system-icons"));
        // Builds a minimal hicolor index describing the two folders the install fills, because a
        // theme lookup needs one.
        QVERIFY(QDir().mkpath(system + QStringLiteral("/hicolor")));
        QFile index(system + QStringLiteral("/hicolor/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=256x256/apps,scalable/apps\n\n"
                    "[256x256/apps]\nSize=256\nContext=Applications\nType=Threshold\n\n"
                    "[scalable/apps]\nMinSize=1\nSize=128\nMaxSize=256\nContext=Applications\nType=Scalable\n");
        index.close();
        QIcon::setThemeSearchPaths({m_prefix + QStringLiteral("/share/icons"), system});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QVERIFY(!QIcon::fromTheme(QString::fromLatin1(ApplicationIcon::themeName)).isNull());

        // The windows and the tray show that same picture.
        const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
        QCOMPARE(ApplicationIcon::icon().pixmap(256).toImage().convertToFormat(premultiplied),
                 png.convertToFormat(premultiplied));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestInstall)
#include "test_install.moc"
