/*
 * Picks the keyboard settings program for the running desktop from a fixed table and starts it
 * detached; the choice lives in a free function with the installed check passed in, and open()
 * supplies the environment and a PATH lookup.
 */
#include "SystemSettingsPage.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

struct SettingsProgram {
    const char* desktop; // as named in XDG_CURRENT_DESKTOP
    QStringList command;
};

// Only fixed programs and arguments: the environment picks a row, never a word of the command.
const QList<SettingsProgram>& settingsPrograms() {
    // Rows for one desktop are tried in order, so KDE takes systemsettings when it is installed
    // and falls back to systemsettings5.
    static const QList<SettingsProgram> programs{
        {"GNOME", {QStringLiteral("gnome-control-center"), QStringLiteral("keyboard")}},
        {"Unity", {QStringLiteral("gnome-control-center"), QStringLiteral("keyboard")}},
        {"Budgie", {QStringLiteral("gnome-control-center"), QStringLiteral("keyboard")}},
        {"KDE", {QStringLiteral("systemsettings"), QStringLiteral("kcm_keys")}},
        {"KDE", {QStringLiteral("systemsettings5"), QStringLiteral("kcm_keys")}},
        {"XFCE", {QStringLiteral("xfce4-keyboard-settings")}},
        {"MATE", {QStringLiteral("mate-keybinding-properties")}},
        {"X-Cinnamon", {QStringLiteral("cinnamon-settings"), QStringLiteral("keyboard")}},
        {"LXQt", {QStringLiteral("lxqt-config-input")}},
    };
    return programs;
}

} // namespace

std::optional<QStringList> keyboardSettingsCommand(const QString& currentDesktop,
                                                   const std::function<bool(const QString&)>& isInstalled) {
    // Earlier desktops in the list win: for "ubuntu:GNOME", "ubuntu" matches no row, then "GNOME"
    // matches case-insensitively and gnome-control-center keyboard comes back if it is installed.
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const SettingsProgram& program : settingsPrograms()) {
            // Only the first word of a command is checked for installation.
            if (desktop.compare(QLatin1String(program.desktop), Qt::CaseInsensitive) == 0 &&
                isInstalled(program.command.first()))
                return program.command;
        }
    }
    return std::nullopt;
}

SystemSettingsPage::OpenResult DesktopKeyboardSettings::open() {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const std::optional<QStringList> command = keyboardSettingsCommand(
        desktop, [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); });
    if (!command) {
        // The reason tells an unset XDG_CURRENT_DESKTOP apart from a desktop with no known or
        // installed program.
        return {false,
                desktop.isEmpty()
                    ? QStringLiteral("The desktop does not say which it is (XDG_CURRENT_DESKTOP is empty)")
                    : QStringLiteral("No keyboard settings program is known or installed for \"%1\"").arg(desktop)};
    }
    if (!QProcess::startDetached(command->first(), command->mid(1)))
        return {false, QStringLiteral("Could not start %1").arg(command->first())};
    return {true, {}};
}
