#include "logic/store/DataMigrationManager.h"

#include "logic/log/Logger.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const QString DataMigrationManager::migrationCompletedKey = SettingsKeys::dataStoreMigrationCompleted;
const QStringList DataMigrationManager::candidateRelativePaths{QStringLiteral("default.store"),
                                                               QStringLiteral("app.Corvanthine/default.store")};
const QStringList DataMigrationManager::companionSuffixes{QStringLiteral("-shm"), QStringLiteral("-wal")};

DataMigrationManager::DataMigrationManager(UserDefaults& defaults, QString applicationSupportFolder)
    : m_defaults(defaults)
    , m_applicationSupportFolder(std::move(applicationSupportFolder)) {}

QString DataMigrationManager::defaultApplicationSupportFolder() {
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return folders.isEmpty() ? QString() : folders.first();
}

std::optional<QString> DataMigrationManager::migrateStoreIfNeeded(const QString& storeFilePath) {
    const Logger& log = Logger::general();
    if (m_defaults.boolValue(migrationCompletedKey, false)) {
        log.debug(QStringLiteral("Data store migration check already completed, skipping"));
        return std::nullopt;
    }
    if (QFileInfo::exists(storeFilePath)) {
        log.info(QStringLiteral("Data store already exists at explicit location"));
        m_defaults.setValue(migrationCompletedKey, true);
        return std::nullopt;
    }

    log.info(QStringLiteral("Checking for data store at default store location"));
    if (m_applicationSupportFolder.isEmpty()) {
        // No flag: the next start tries again.
        log.error(QStringLiteral("Could not access the data folder"));
        return std::nullopt;
    }

    const QDir applicationSupport(m_applicationSupportFolder);
    bool migrated = false;
    QStringList failures;
    for (const QString& relativePath : candidateRelativePaths) {
        const QString sourcePath = applicationSupport.filePath(relativePath);
        if (!QFileInfo::exists(sourcePath))
            continue;
        log.info(QStringLiteral("Found data store at default location: %1"), {LogArgument::publicText(relativePath)});
        const QString failure = copyStore(sourcePath, storeFilePath);
        if (failure.isEmpty()) {
            migrated = true;
            break;
        }
        log.error(QStringLiteral("Failed to migrate data store: %1"), {LogArgument::publicText(failure)});
        failures.append(failure);
    }

    if (migrated) {
        log.notice(QStringLiteral("Data store migrated successfully to explicit location"));
    } else if (!failures.isEmpty()) {
        // The older store is still where it was and no empty one takes its place: the flag stays
        // unset, so the next start tries again.
        log.error(QStringLiteral("The older data store could not be moved; the next start tries again"));
        return failures.join(QLatin1Char('\n'));
    } else {
        log.info(QStringLiteral("No data store found at default locations (starting fresh)"));
    }
    m_defaults.setValue(migrationCompletedKey, true);
    m_defaults.sync();
    return std::nullopt;
}

QString DataMigrationManager::copyStore(const QString& sourcePath, const QString& targetPath) const {
    const QString targetFolder = QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(targetFolder))
        return QStringLiteral("Could not create the folder %1").arg(targetFolder);

    // Journal files left at the target from some earlier store would be replayed into the copied
    // one when it opens, so they go before anything is copied. The store file itself is not there:
    // the caller only relocates when it is missing.
    for (const QString& suffix : companionSuffixes) {
        QFile stale(targetPath + suffix);
        if (QFileInfo::exists(stale.fileName()) && !stale.remove())
            return QStringLiteral("Could not remove %1: %2").arg(stale.fileName(), stale.errorString());
    }

    // The store file is copied last: its presence is what later starts take as a finished
    // relocation, so an interrupted one leaves no store beside a missing journal. QFile::copy writes
    // into a temporary file and renames it into place, so a copy never leaves a half-written file.
    QStringList copied;
    const auto undo = [&copied] {
        for (const QString& path : std::as_const(copied))
            QFile::remove(path);
    };
    for (const QString& suffix : companionSuffixes) {
        QFile companion(sourcePath + suffix);
        if (!QFileInfo::exists(companion.fileName()))
            continue;
        if (!companion.copy(targetPath + suffix)) {
            undo();
            return QStringLiteral("Could not copy %1 to %2: %3")
                .arg(companion.fileName(), targetPath + suffix, companion.errorString());
        }
        copied.append(targetPath + suffix);
    }
    QFile store(sourcePath);
    if (!store.copy(targetPath)) {
        undo();
        return QStringLiteral("Could not copy %1 to %2: %3").arg(sourcePath, targetPath, store.errorString());
    }
    return {};
}
