#pragma once

#include "ModelContainer.h"
#include "StoreError.h"

#include <QString>
#include <memory>
#include <optional>

class UserDefaults;

// Where the library lives and how it is opened at start: the folder "app.Corvanthine" in the
// user's data folder (~/.local/share), the store "Corvanthine.store" in it, an older store
// relocated once. Exactly one of container and error is set.
struct ApplicationStoreOutcome {
    std::unique_ptr<ModelContainer> container;
    std::optional<StoreError> error;
    QString storeFilePath; // empty when no data folder is known
};

namespace ApplicationStore {

inline const QString folderName = QStringLiteral("app.Corvanthine");
inline const QString fileName = QStringLiteral("Corvanthine.store");

// The folder that holds the store, or empty when no data folder is known.
QString storeFolder(const QString& applicationSupportFolder);
StoreError cannotAccessApplicationSupport();

ApplicationStoreOutcome open(const QString& applicationSupportFolder, UserDefaults& defaults);

} // namespace ApplicationStore
