/*
 * Turns appearance modes into their stored words and back, and reads the current mode from the
 * settings by parsing the stored text.
 */
#include "logic/settings/AppearanceMode.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

QString appearanceModeRawValue(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::System:
        return QStringLiteral("system");
    case AppearanceMode::Light:
        return QStringLiteral("light");
    case AppearanceMode::Dark:
        break;
    }
    // Dark shares this return with any value outside the enum, so the function always yields a
    // word.
    return QStringLiteral("dark");
}

AppearanceMode appearanceModeFromRawValue(const QString& rawValue) {
    for (AppearanceMode mode : allAppearanceModes) {
        if (appearanceModeRawValue(mode) == rawValue)
            return mode;
    }
    return AppearanceMode::Dark;
}

AppearanceMode appearanceMode(const UserDefaults& defaults) {
    return appearanceModeFromRawValue(
        defaults.stringValue(SettingsKeys::appearanceMode, SettingsDefaults::appearanceMode));
}
