#pragma once

#include "logic/store/RecordPointers.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>

struct sqlite3;
class StoredRows;
class PackedTextWriter;

// Reads the prompt table in row order, each prompt with the rows of its tags. A large table is
// split by row into ranges read side by side by a few readers, each on a read-only connection of
// its own to the same file (closed once it is done), the first on the store's own connection; a
// reader that is done takes the next range not yet begun, and the ranges are joined in row order.
// Reading only, it takes nothing from the one-writer rule: the store's lock keeps every other
// writer out meanwhile.
class PromptTableReader {
public:
    // Builds one record from a row of `columns` and the tag rows of its tags (in their order), its
    // body packed by the reader's own writer; called on the thread of the reader.
    using BuildPrompt =
        std::function<PromptPtr(const StoredRows& row, std::span<const qint64> tagRows, PackedTextWriter& texts)>;
    static constexpr const char* columns = "pk, id, title, body, createdAt, updatedAt, isPinned, pinnedAt";

    struct Failure {
        QString reason;
        int code = 0;           // SQLite's result code
        bool inTagRows = false; // reading the prompts' tag rows failed, not the prompts
    };

    // `location`: what the store's own connection was opened with, a path or a URI.
    PromptTableReader(sqlite3* connection, QString location, BuildPrompt build);

    // Appends every prompt to `prompts` in row order. `readers`: how many readers read the table
    // side by side (0: as many as suit its size and the machine). Nothing is appended when any
    // range fails.
    std::optional<Failure> read(QList<PromptPtr>& prompts, int readers = 0) const;

    // The readers for a table spanning `rows` rows on this machine.
    static int readersFor(qint64 rows);

private:
    struct Range;
    class RangeQueue;
    // Reads ranges from `queue` until none is left; a failure goes to the queue.
    void readRanges(sqlite3* connection, RangeQueue& queue) const;
    // Runs `read` on a read-only connection of its own, closed when it returns; fails only when the
    // connection cannot be opened.
    std::optional<Failure> onItsOwnConnection(const std::function<void(sqlite3*)>& read) const;

    sqlite3* m_connection;
    QString m_location;
    BuildPrompt m_build;
};
