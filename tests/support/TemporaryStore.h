#pragma once

#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreDatabase.h"

#include <QTemporaryDir>
#include <memory>

// A store file in a temporary folder that a test can open, close and open again.
class TemporaryStore {
public:
    TemporaryStore();
    QString filePath() const;
    ModelContext& context();
    StoreDatabase& database() { return m_container->database(); }
    // Closes the file and reads it back from disk: records are new objects afterwards.
    ModelContext& reopen();
    void close();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
};
