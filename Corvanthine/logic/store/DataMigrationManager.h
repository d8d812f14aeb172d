#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class UserDefaults;

// Relocates, once per user account, a store left at an older place under the user's data folder to
// the current store location. It copies and never moves: the older files stay where they were.
class DataMigrationManager {
public:
    // `applicationSupportFolder` is the user's data folder (see defaultApplicationSupportFolder());
    // empty when the system gives none.
    DataMigrationManager(UserDefaults& defaults, QString applicationSupportFolder);

    // `storeFilePath` is the current store file. Problems are logged. Returns why an older store that
    // exists could not be moved (each candidate that failed, one a line); the step then stays undone,
    // so the next start tries again, and the caller must not start an empty store in its place.
    std::optional<QString> migrateStoreIfNeeded(const QString& storeFilePath);

    static const QString migrationCompletedKey;
    // The older store files, relative to the data folder, in the order they are looked for.
    static const QStringList candidateRelativePaths;
    // The suffixes of a store's journal files, which belong with the store file.
    static const QStringList companionSuffixes;

    // The first of the user's data folders (~/.local/share), or empty.
    static QString defaultApplicationSupportFolder();

private:
    // Copies one older store and its companions to the target; returns the reason when it failed,
    // having removed whatever it had copied.
    QString copyStore(const QString& sourcePath, const QString& targetPath) const;

    UserDefaults& m_defaults;
    QString m_applicationSupportFolder;
};
