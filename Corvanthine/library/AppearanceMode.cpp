/*
 * Turns the stored appearance word into an AppearanceMode.
 */
#include "AppearanceMode.h"

#include "core/SettingsKeys.h"
#include "core/UserDefaults.h"

AppearanceMode appearanceMode(const UserDefaults& defaults) {
    const QString word = defaults.stringValue(SettingsKeys::appearanceMode, SettingsDefaults::appearanceMode);
    if (word == QLatin1String("system"))
        return AppearanceMode::System;
    if (word == QLatin1String("light"))
        return AppearanceMode::Light;
    // "system" and "light" must match exactly; any other word gives Dark.
    return AppearanceMode::Dark;
}
