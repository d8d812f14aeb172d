#pragma once

#include "platform/LoginItemService.h"

// Launch at login through an XDG autostart entry, "$XDG_CONFIG_HOME/autostart/app.Corvanthine.desktop",
// which desktop sessions run after login. The entry counts as on when it parses, is neither hidden nor
// switched off ("X-GNOME-Autostart-enabled=false"), and its command is this program.
class XdgAutostartLoginItem : public LoginItemService {
public:
    static constexpr const char* entryFileName = "app.Corvanthine.desktop";

    // `program`: the file the entry starts; by default the running program (see defaultProgram()).
    explicit XdgAutostartLoginItem(QString program = defaultProgram());

    // The AppImage the program runs from when "$APPIMAGE" says so, else the running executable.
    static QString defaultProgram();
    // The entry's path, from the environment as it is now.
    static QString entryFilePath();

    QString program() const { return m_program; }
    bool isEnabled() const override;
    // Writes the entry in one step (a reader never sees half of it), or removes it; an entry
    // already gone counts as removed.
    std::optional<QString> setEnabled(bool enabled) override;

private:
    std::optional<QString> writeEntry() const;
    std::optional<QString> removeEntry() const;
    bool startsThisProgram(const QString& command) const;

    QString m_program;
};
