#pragma once

#include <QString>
#include <array>

class UserDefaults;

// The user's choice of appearance, stored under "appearanceMode" as "system", "light" or "dark".
// System follows the desktop's palette; light and dark are the application's own.
enum class AppearanceMode { System, Light, Dark };

// Every mode, in the order a choice lists them.
inline constexpr std::array<AppearanceMode, 3> allAppearanceModes{AppearanceMode::System, AppearanceMode::Light,
                                                                  AppearanceMode::Dark};

QString appearanceModeRawValue(AppearanceMode mode);
// The mode whose stored word is exactly this text (case-sensitive); any other text gives Dark, the
// setting's default.
AppearanceMode appearanceModeFromRawValue(const QString& rawValue);
// The setting as it is now; Dark while it is absent or unreadable.
AppearanceMode appearanceMode(const UserDefaults& defaults);
