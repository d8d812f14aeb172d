/*
 * Turns launch at login on and off by writing or removing an XDG autostart entry, and decides
 * whether it is on by parsing that entry: Hidden and the GNOME switch must allow it, and the
 * command's first word, after a leading env, must lead to the program by equal string or canonical
 * path.
 */
#include "platform/XdgAutostartLoginItem.h"

#include "platform/DesktopEntry.h"
#include "platform/SaveFileCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// GLib-based sessions check that the command's first word names a program before they read "%%" as
// "%", so a path with "%" in it is started through env, which they find.
QString execValueFor(const QString& program) {
    const QString value = DesktopEntry::execValue(program);
    // This env prefix is the one isEnabled strips again: "env " plus the escaped Exec value when
    // the path holds a percent sign.
    return program.contains(QLatin1Char('%')) ? QStringLiteral("env ") + value : value;
}

bool isEnv(const QString& command) {
    return command == QLatin1String("env") || command == QLatin1String("/usr/bin/env") ||
           command == QLatin1String("/bin/env");
}

QString failure(const QFileDevice& file) {
    // Gives the system's reason followed by the file's path in native separators, in parentheses.
    return QStringLiteral("%1 (%2)").arg(file.errorString(), QDir::toNativeSeparators(file.fileName()));
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString program)
    : m_program(std::move(program)) {}

QString XdgAutostartLoginItem::defaultProgram() {
    // Inside an AppImage the running executable lives in a mount that is gone after logout.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty())
        return QFileInfo(appImage).absoluteFilePath();
    return QCoreApplication::applicationFilePath();
}

QString XdgAutostartLoginItem::entryFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QLatin1String(entryFileName);
}

bool XdgAutostartLoginItem::isEnabled() const {
    QFile file(entryFilePath());
    // A missing or unreadable file means off.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll());
    if (!entry)
        return false;
    if (entry->booleanValue(QStringLiteral("Hidden")).value_or(false))
        return false;
    // An entry without the key counts as on; only an explicit false switches it off.
    if (!entry->booleanValue(QStringLiteral("X-GNOME-Autostart-enabled")).value_or(true))
        return false;
    std::optional<QStringList> command = entry->execArguments();
    // env is dropped only when a word follows it, so an entry written with the env prefix still
    // compares its program path.
    if (command && command->size() > 1 && isEnv(command->first()))
        command->removeFirst();
    return command && !command->isEmpty() && startsThisProgram(command->first());
}

std::optional<QString> XdgAutostartLoginItem::setEnabled(bool enabled) {
    return enabled ? writeEntry() : removeEntry();
}

std::optional<QString> XdgAutostartLoginItem::writeEntry() const {
    const QString path = entryFilePath();
    // A folder that cannot be made shows up as the file's own error just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return failure(file);
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Corvanthine\n"
                                            "Comment=Your prompt library, ready after login\n"
                                            "Exec=%1\n"
                                            "Icon=app.Corvanthine\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(execValueFor(m_program));
    const QByteArray bytes = contents.toUtf8();
    // A short write counts as failure before anything is committed.
    if (file.write(bytes) != bytes.size())
        return failure(file);
    // On failure commitSaveFile has discarded the new file, so an earlier entry stays as it was.
    if (const auto error = commitSaveFile(file))
        return QStringLiteral("%1 (%2)").arg(*error, QDir::toNativeSeparators(path));
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::removeEntry() const {
    QFile file(entryFilePath());
    // exists() follows links, so a link whose target is gone still gets removed; a path with
    // nothing at it counts as already removed.
    if (!QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
        return std::nullopt;
    if (!file.remove())
        return failure(file);
    return std::nullopt;
}

bool XdgAutostartLoginItem::startsThisProgram(const QString& command) const {
    if (command == m_program)
        return true;
    // A bare name is looked up as the session would; a path may name the program through a link.
    const QString path = command.contains(QLatin1Char('/')) ? command : QStandardPaths::findExecutable(command);
    // canonicalFilePath is empty for a file that does not exist, and the empty check keeps two
    // missing files from comparing equal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(m_program).canonicalFilePath();
}
