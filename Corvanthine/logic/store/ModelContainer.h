#pragma once

#include "logic/store/StoreError.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

class ModelContext;
class StoreDatabase;

// The opened store: its file and the main model context over it, with every tag and prompt read.
class ModelContainer {
public:
    using OpenResult = std::variant<std::unique_ptr<ModelContainer>, StoreError>;

    // Opens the store file at filePath (created when missing). Never throws; a store that cannot be
    // opened is an error value and the file is left as it was. With a `readOnlyReason` the file is
    // only read, and every save is refused with that reason (see StoreDatabase::open).
    static OpenResult open(const QString& filePath, const std::optional<QString>& readOnlyReason = std::nullopt);
    ~ModelContainer();

    ModelContext& mainContext() { return *m_context; }
    const QString& filePath() const;
    StoreDatabase& database() { return *m_database; }

private:
    ModelContainer() = default;

    std::unique_ptr<StoreDatabase> m_database;
    std::unique_ptr<ModelContext> m_context;
};
