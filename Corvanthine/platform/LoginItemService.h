#pragma once

#include <QString>
#include <optional>

// Whether the application starts by itself once the user has logged in to the desktop.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    // The session will start the application: its registration is in place and switched on.
    virtual bool isEnabled() const = 0;
    // Registers the application (true) or removes its registration (false). Nothing on success,
    // else why it failed, in the words of the system.
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
};
