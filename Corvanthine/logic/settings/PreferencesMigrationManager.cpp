/*
 * Once per settings file, logs for each long-standing key whether it holds a value, then sets its
 * completion flag and writes the file so later starts skip the check.
 */
#include "logic/settings/PreferencesMigrationManager.h"

#include "logic/log/Logger.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

const QString PreferencesMigrationManager::migrationCompletedKey = SettingsKeys::preferencesMigrationCompleted;

// Two keys here have no SettingsKeys constant and are listed by their literal names.
const QStringList PreferencesMigrationManager::keysToMigrate{
    SettingsKeys::globalHotkeyModifiers,
    SettingsKeys::globalHotkeyKeyCode,
    SettingsKeys::appearanceMode,
    SettingsKeys::automaticallyCheckForUpdates,
    SettingsKeys::automaticallyDownloadUpdates,
    SettingsKeys::versionHistoryLimit,
    QStringLiteral("showSplashScreen"),
    QStringLiteral("launchAtLogin"),
};

PreferencesMigrationManager::PreferencesMigrationManager(UserDefaults& defaults)
    : m_defaults(defaults) {}

void PreferencesMigrationManager::migratePreferencesIfNeeded() {
    const Logger& log = Logger::general();
    // The flag is read with a false fallback, so an absent or unreadable flag runs the check
    // again.
    if (m_defaults.boolValue(migrationCompletedKey, false)) {
        log.debug(QStringLiteral("Preferences migration check already completed, skipping"));
        return;
    }

    log.info(QStringLiteral("Checking preferences (application ID: app.Corvanthine)"));
    for (const QString& key : keysToMigrate) {
        // Only whether a value is there: stored values may be private and are never logged.
        if (m_defaults.contains(key))
            log.debug(QStringLiteral("Preference '%1' exists with value"), {LogArgument::publicText(key)});
        else
            log.debug(QStringLiteral("Preference '%1' not found (will use defaults)"), {LogArgument::publicText(key)});
    }

    m_defaults.setValue(migrationCompletedKey, true);
    // Syncing at once stores the flag even if the process ends before the settings are next
    // written.
    m_defaults.sync();
    log.info(QStringLiteral("Preferences check completed"));
}
