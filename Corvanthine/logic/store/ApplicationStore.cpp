#include "logic/store/ApplicationStore.h"

#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/store/DataMigrationManager.h"
#include "logic/store/FolderWriteCheck.h"
#include "logic/store/PrivateFolder.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreFileWriteCheck.h"

#include <QDir>

namespace {

std::optional<StoreError> createFolder(const QString& path) {
    const auto reason = PrivateFolder::create(path);
    if (!reason)
        return std::nullopt;
    return StoreError{QStringLiteral("The folder “%1” could not be created: %2").arg(path, *reason),
                      QStringLiteral("mkdir(%1): %2").arg(path, *reason)};
}

QString readOnlyReason(FolderWriteCheck::Refusal refusal) {
    switch (refusal) {
    case FolderWriteCheck::Refusal::DiskFull:
        return QStringLiteral("The disk is full");
    case FolderWriteCheck::Refusal::ReadOnly:
        break;
    }
    return QStringLiteral("The data folder is read-only");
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
    // What an earlier version left readable by others; the files' contents stay as they are.
    if (const int tightened = PrivateFolder::tighten(folder))
        Logger::data().info(QStringLiteral("Made the data folder private (%1 entries)"),
                            {LogArgument::number(tightened)});

    // Before anything touches the store: only one process ever writes it.
    std::optional<QString> readOnly;
    outcome.storeLock = std::make_unique<QLockFile>(QDir(folder).filePath(lockFileName));
    if (auto error = lockStore(*outcome.storeLock, outcome.storeInUse)) {
        outcome.storeLock.reset();
        const auto refusal = outcome.storeInUse ? std::nullopt : FolderWriteCheck::whyNotWritable(folder);
        if (!refusal)
            return fail(*error);
        // Nothing can be written here, not even the lock: the library is still read, so that the
        // user can read, copy and export it, and saving stays off until the next start.
        readOnly = readOnlyReason(*refusal);
    }

    // An older library that could not be moved here is not replaced by an empty one: the next start
    // tries the move again. Nor is one moved into a folder that cannot be written.
    if (!readOnly) {
        if (auto failure =
                DataMigrationManager(defaults, applicationSupportFolder).migrateStoreIfNeeded(outcome.storeFilePath))
            return fail({QStringLiteral("Your library could not be moved to “%1”. Nothing was changed; Corvanthine "
                                        "tries again at its next start.")
                             .arg(folder),
                         *failure});
    }
    logDataStorageLocation(outcome.storeFilePath);
    // A folder that can be written may still hold a store file this user cannot write (made
    // read-only), or journal files of an earlier run that they cannot write: every save would fail.
    // The library is read as it is, and the notice names the file.
    bool blockedByFile = false;
    if (!readOnly) {
        readOnly = StoreFileWriteCheck::whyNotWritable(outcome.storeFilePath);
        blockedByFile = readOnly.has_value();
    }
    if (readOnly)
        Logger::data().error(QStringLiteral("The library is opened read-only: %1"),
                             {LogArgument::publicText(*readOnly)});
    if (readOnly && !QFileInfo::exists(outcome.storeFilePath))
        return fail({QStringLiteral("%1, so Corvanthine cannot make its library in “%2”.").arg(*readOnly, folder)});

    auto opened = ModelContainer::open(outcome.storeFilePath, readOnly);
    if (auto* error = std::get_if<StoreError>(&opened)) {
        // The file named may not even be readable (another user's): it is named with the failure.
        if (blockedByFile)
            return fail({QStringLiteral("%1. %2").arg(*readOnly, error->description), error->details()});
        return fail(*error);
    }
    Logger::data().info(QStringLiteral("Store container initialized successfully"));
    outcome.container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
    if (readOnly)
        return outcome;
    // The files just made (the lock, the store, its journal) are the user's alone too.
    PrivateFolder::tighten(folder);
    // The whole file is checked in the background once start-up has settled; damage found there
    // stops every later write, and a save before then waits for the check. A store opened
    // read-only is never written, so it needs no check.
    outcome.container->database().scheduleIntegrityCheck(integrityCheckDelayMs);
    return outcome;
}
