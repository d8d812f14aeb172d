/*
 * Builds the container in order: it opens the database, creates the main context over it and reads
 * the library. The first error is returned as a value, and a container that fails after opening is
 * destroyed, context before database.
 */
#include "logic/store/ModelContainer.h"

#include "logic/store/ModelContext.h"
#include "logic/store/StoreDatabase.h"

ModelContainer::OpenResult ModelContainer::open(const QString& filePath, const std::optional<QString>& readOnlyReason) {
    auto opened = StoreDatabase::open(filePath, readOnlyReason);
    if (auto* error = std::get_if<StoreError>(&opened))
        return *error;
    std::unique_ptr<ModelContainer> container(new ModelContainer);
    container->m_database = std::move(std::get<std::unique_ptr<StoreDatabase>>(opened));
    container->m_context = std::make_unique<ModelContext>(*container->m_database);
    // Returning here lets the unique_ptr destroy the half-built container, which closes the file.
    if (auto error = container->m_context->load())
        return *error;
    return container;
}

ModelContainer::~ModelContainer() {
    m_context.reset(); // records let go of the context before the file closes
    m_database.reset();
}

const QString& ModelContainer::filePath() const {
    return m_database->filePath();
}
