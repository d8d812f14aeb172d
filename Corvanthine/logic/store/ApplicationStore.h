#pragma once

#include "logic/store/ModelContainer.h"
#include "logic/store/StoreError.h"

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

class UserDefaults;

// Where the library lives and how it is opened at start: the folder "app.Corvanthine" in the
// user's data folder (~/.local/share), the store "Corvanthine.store" in it, an older store
// relocated once. Exactly one of container and error is set. While the container lives, the lock
// file beside the store keeps every other process from opening it, whatever happens to the
// single-instance socket. The folder and its files are the user's alone (0700, 0600). Where the
// folder cannot be written (a full disk, a read-only folder), or the store file or a journal file of
// an earlier run cannot be written by this user, the library is opened read-only: its store's health
// says why, and refuses every save until the next start.
struct ApplicationStoreOutcome {
    std::unique_ptr<QLockFile> storeLock; // held while the store is open
    std::unique_ptr<ModelContainer> container;
    std::optional<StoreError> error;
    QString storeFilePath;   // empty when no data folder is known
    bool storeInUse = false; // another running process holds the library
};

namespace ApplicationStore {

inline const QString folderName = QStringLiteral("app.Corvanthine");
inline const QString fileName = QStringLiteral("Corvanthine.store");
inline const QString lockFileName = QStringLiteral("Corvanthine.store.lock");

// The folder that holds the store, or empty when no data folder is known.
QString storeFolder(const QString& applicationSupportFolder);
StoreError cannotAccessApplicationSupport();

ApplicationStoreOutcome open(const QString& applicationSupportFolder, UserDefaults& defaults);

} // namespace ApplicationStore
