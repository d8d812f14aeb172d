#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// The start-up check of the stored preferences: it logs, once per user account, which of the
// long-standing settings hold a value. It changes no setting; its only write is its own flag.
class PreferencesMigrationManager {
public:
    explicit PreferencesMigrationManager(UserDefaults& defaults);

    void migratePreferencesIfNeeded();

    static const QString migrationCompletedKey;
    static const QStringList keysToMigrate;

private:
    UserDefaults& m_defaults;
};
