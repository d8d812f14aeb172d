#pragma once

#include <QString>

// The settings keys and their defaults, shared by every reader so a default is written once.
namespace SettingsKeys {

inline const QString globalHotkeyKeyCode = QStringLiteral("globalHotkeyKeyCode");
inline const QString globalHotkeyModifiers = QStringLiteral("globalHotkeyModifiers");
inline const QString appearanceMode = QStringLiteral("appearanceMode");
inline const QString enableVariableSubstitution = QStringLiteral("enableVariableSubstitution");
inline const QString analysisEnabled = QStringLiteral("vodezoZaruzoEnabled");
inline const QString versionHistoryLimit = QStringLiteral("versionHistoryLimit");
inline const QString selectedModelProvider = QStringLiteral("selectedModelProvider");
inline const QString ollamaBaseURL = QStringLiteral("ollamaBaseURL");
inline const QString ollamaModel = QStringLiteral("ollamaModel");
inline const QString automaticallyCheckForUpdates = QStringLiteral("automaticallyCheckForUpdates");
inline const QString automaticallyDownloadUpdates = QStringLiteral("automaticallyDownloadUpdates");
inline const QString updateFeedURL = QStringLiteral("updateFeedURL");             // overrides the build's feed
inline const QString lastUpdateCheckTime = QStringLiteral("lastUpdateCheckTime"); // ISO 8601, UTC
inline const QString hasShownSplashScreen = QStringLiteral("hasShownSplashScreen");
inline const QString variableValuePrefix = QStringLiteral("var_");
inline const QString preferencesMigrationCompleted = QStringLiteral("PreferencesMigrationCompleted_v3");
inline const QString dataStoreMigrationCompleted = QStringLiteral("DataStoreMigrationCompleted_v3");

} // namespace SettingsKeys

namespace SettingsDefaults {

constexpr int globalHotkeyKeyCode = 49;           // Space
constexpr qint64 globalHotkeyModifiers = 1179648; // shift + command
constexpr bool enableVariableSubstitution = true;
constexpr bool analysisEnabled = true;
constexpr int versionHistoryLimit = 50;
// The range and step the settings offer for "versionHistoryLimit"; a stored value outside it is used as is.
constexpr int versionHistoryLimitMinimum = 10;
constexpr int versionHistoryLimitMaximum = 200;
constexpr int versionHistoryLimitStep = 10;
constexpr bool automaticallyCheckForUpdates = true;
constexpr bool automaticallyDownloadUpdates = false;
constexpr bool hasShownSplashScreen = false;
inline const QString appearanceMode = QStringLiteral("dark");
inline const QString ollamaBaseURL = QStringLiteral("http://localhost:11434");
inline const QString ollamaModel = QStringLiteral("llama3.2");

} // namespace SettingsDefaults

class UserDefaults;

// "versionHistoryLimit" as stored when it is a whole number from 0 up (0 keeps no version);
// a negative or unreadable value reads as the default, 50.
qint64 versionHistoryLimit(const UserDefaults& defaults);
