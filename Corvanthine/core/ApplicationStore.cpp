#include "ApplicationStore.h"

#include "DataMigrationManager.h"
#include "LogHelpers.h"
#include "Logger.h"
#include "StoreDatabase.h"

#include <QDir>
#include <filesystem>

namespace {

std::optional<StoreError> createFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!error)
        return std::nullopt;
    const QString reason = QString::fromLocal8Bit(error.message().c_str());
    return StoreError{QStringLiteral("The folder “%1” could not be created: %2").arg(path, reason),
                      QStringLiteral("create_directories(%1): %2 (error %3)").arg(path, reason).arg(error.value())};
}

// Long enough for the main window to be built and drawn before the check of the whole file takes a
// processor: on a busy machine the two would otherwise share one.
constexpr int integrityCheckDelayMs = 2000;

// Another start settling at the same moment, or a process just quitting, holds the lock only briefly.
constexpr int lockTimeoutMs = 1000;

std::optional<StoreError> lockStore(QLockFile& lock, bool& inUse) {
    lock.setStaleLockTime(0); // held for a whole session: only a dead owner makes it stale
    if (lock.tryLock(lockTimeoutMs))
        return std::nullopt;
    qint64 pid = 0;
    QString host, application;
    lock.getLockInfo(&pid, &host, &application);
    if (lock.error() == QLockFile::LockFailedError) {
        inUse = true;
        return StoreError{
            QStringLiteral("The library is already open in another Corvanthine (process %1).").arg(pid),
            QStringLiteral("%1 is held by process %2 (%3) on %4").arg(lock.fileName()).arg(pid).arg(application, host)};
    }
    return StoreError{QStringLiteral("The library could not be locked for this Corvanthine: the lock file “%1” "
                                     "cannot be written.")
                          .arg(lock.fileName())};
}

} // namespace

QString ApplicationStore::storeFolder(const QString& applicationSupportFolder) {
    return applicationSupportFolder.isEmpty() ? QString() : QDir(applicationSupportFolder).filePath(folderName);
}

StoreError ApplicationStore::cannotAccessApplicationSupport() {
    return {QStringLiteral("Cannot access the data folder"), QStringLiteral("cannotAccessDataFolder")};
}

ApplicationStoreOutcome ApplicationStore::open(const QString& applicationSupportFolder, UserDefaults& defaults) {
    ApplicationStoreOutcome outcome;
    const auto fail = [&](const StoreError& error) {
        Logger::data().fault(QStringLiteral("Failed to create store container: %1"),
                             {LogArgument::publicText(error.description)});
        outcome.error = error;
        return std::move(outcome);
    };

    if (applicationSupportFolder.isEmpty())
        return fail(cannotAccessApplicationSupport());
    const QString folder = storeFolder(applicationSupportFolder);
    outcome.storeFilePath = QDir(folder).filePath(fileName);
    if (auto error = createFolder(folder))
        return fail(*error);
    // Before anything touches the store: only one process ever writes it.
    outcome.storeLock = std::make_unique<QLockFile>(QDir(folder).filePath(lockFileName));
    if (auto error = lockStore(*outcome.storeLock, outcome.storeInUse)) {
        outcome.storeLock.reset();
        return fail(*error);
    }

    // An older library that could not be moved here is not replaced by an empty one: the next start
    // tries the move again.
    if (auto failure =
            DataMigrationManager(defaults, applicationSupportFolder).migrateStoreIfNeeded(outcome.storeFilePath))
        return fail({QStringLiteral("Your library could not be moved to “%1”. Nothing was changed; Corvanthine "
                                    "tries again at its next start.")
                         .arg(folder),
                     *failure});
    logDataStorageLocation(outcome.storeFilePath);

    auto opened = ModelContainer::open(outcome.storeFilePath);
    if (auto* error = std::get_if<StoreError>(&opened))
        return fail(*error);
    Logger::data().info(QStringLiteral("Store container initialized successfully"));
    outcome.container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
    // The whole file is checked in the background once start-up has settled; damage found there
    // stops every later write, and a save before then waits for the check.
    outcome.container->database().scheduleIntegrityCheck(integrityCheckDelayMs);
    return outcome;
}
