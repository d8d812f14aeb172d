#include "ApplicationStore.h"

#include "DataMigrationManager.h"
#include "LogHelpers.h"
#include "Logger.h"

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

    DataMigrationManager(defaults, applicationSupportFolder).migrateStoreIfNeeded(outcome.storeFilePath);
    logDataStorageLocation(outcome.storeFilePath);

    auto opened = ModelContainer::open(outcome.storeFilePath);
    if (auto* error = std::get_if<StoreError>(&opened))
        return fail(*error);
    Logger::data().info(QStringLiteral("Store container initialized successfully"));
    outcome.container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
    return outcome;
}
