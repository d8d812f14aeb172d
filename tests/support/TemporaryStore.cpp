/*
 * Owns a temporary folder with one store file and the container opened on it; construction opens
 * it at once, and reopen drops the current container before opening a fresh one on the same path.
 */
#include "TemporaryStore.h"

#include <QTest>

TemporaryStore::TemporaryStore() {
    reopen();
}

QString TemporaryStore::filePath() const {
    return m_folder.filePath(QStringLiteral("Corvanthine.store"));
}

ModelContext& TemporaryStore::context() {
    return m_container->mainContext();
}

ModelContext& TemporaryStore::reopen() {
    // Released first, so the old container lets go of the file before the new one opens it.
    m_container.reset();
    auto opened = ModelContainer::open(filePath());
    if (auto* error = std::get_if<StoreError>(&opened))
        qFatal("cannot open the test store: %s", qPrintable(error->description));
    m_container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
    return context();
}

void TemporaryStore::close() {
    m_container.reset();
}
