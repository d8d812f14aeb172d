#pragma once

#include "logic/prompts/PromptVersion.h"
#include "logic/store/StoreError.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

struct sqlite3;
class StoredRows;

// The stored versions of many prompts, read with one query on a read-only connection of its own,
// prompt after prompt in an order given (each prompt's versions in their own order): an export of
// the whole library holds one prompt's versions at a time, and does not wait for a query per prompt.
// What it reads is the file as it was when the stream was opened. For one thread at a time.
class StoredVersionStream {
public:
    // `location`: the store's file or its URI (StoreDatabase::location); `promptRows`: the rows of
    // the prompts, in the order their versions are wanted.
    static std::variant<std::unique_ptr<StoredVersionStream>, StoreError> open(const QString& location,
                                                                               const QList<qint64>& promptRows);
    ~StoredVersionStream();
    StoredVersionStream(const StoredVersionStream&) = delete;
    StoredVersionStream& operator=(const StoredVersionStream&) = delete;

    // The versions of the prompt at `index` of the rows given, in place of what `versions` held;
    // asked for in the order of the rows, each at most once.
    std::optional<StoreError> versionsOf(qsizetype index, QList<PromptVersionFields>& versions);

private:
    explicit StoredVersionStream(sqlite3* connection);
    std::optional<StoreError> start(const QList<qint64>& promptRows);
    StoreError failure(const QString& reason) const;

    sqlite3* m_connection;
    std::unique_ptr<StoredRows> m_rows;
    bool m_hasRow = false; // the row read last belongs to a prompt not asked for yet
};
