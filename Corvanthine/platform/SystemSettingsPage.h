#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The page of the desktop's own settings that manages keyboard shortcuts, opened for the user.
class SystemSettingsPage {
public:
    struct OpenResult {
        bool opened = false;
        // Why nothing opened, in words for the log.
        QString reason;
    };

    virtual ~SystemSettingsPage() = default;
    virtual OpenResult open() = 0;
};

// The keyboard settings of the running desktop (GNOME, KDE Plasma, Xfce, MATE, Cinnamon, LXQt),
// started as a program of its own. Desktops it does not know, or whose settings program is not
// installed, have nothing to open.
class DesktopKeyboardSettings final : public SystemSettingsPage {
public:
    OpenResult open() override;
};

// The program and arguments that show the keyboard settings of `currentDesktop` (the colon-separated
// XDG_CURRENT_DESKTOP list), the first one `isInstalled` finds; nothing when there is none.
std::optional<QStringList> keyboardSettingsCommand(const QString& currentDesktop,
                                                   const std::function<bool(const QString&)>& isInstalled);
