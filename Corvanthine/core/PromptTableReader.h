#pragma once

#include "RecordPointers.h"

#include <QList>
#include <QString>
#include <optional>

struct sqlite3;
class StoredRows;
class PackedTextWriter;

// Reads the prompt table in row order. A large table is split by row into parts read side by side,
// each on a read-only connection of its own to the same file (closed once its part is read), the
// first part on the store's own connection; the parts are joined in row order. Reading only, it
// takes nothing from the one-writer rule: the store's lock keeps every other writer out meanwhile.
class PromptTableReader {
public:
    // Builds one record from a row of `columns`; called on the thread that reads the part.
    // Builds a record from a row, its body packed by the part's own writer.
    using BuildPrompt = PromptPtr (*)(const StoredRows& row, PackedTextWriter& texts);
    static constexpr const char* columns = "pk, id, title, body, createdAt, updatedAt, isPinned, pinnedAt";

    // Below this many rows one pass is faster than opening more connections.
    static constexpr qint64 smallestParted = 20000;

    struct Failure {
        QString reason;
        int code = 0; // SQLite's result code
    };

    PromptTableReader(sqlite3* connection, QString filePath, BuildPrompt build);

    // Appends every prompt to `prompts` in row order. `parts`: how many parts to read the table in
    // (0: as many as suit its size and the machine). Nothing is appended when any part fails.
    std::optional<Failure> read(QList<PromptPtr>& prompts, int parts = 0) const;

    // The parts for a table spanning `rows` rows on this machine.
    static int partsFor(qint64 rows);

private:
    struct Part;
    std::optional<Failure> readPart(sqlite3* connection, Part& part) const;
    std::optional<Failure> readPartOnItsOwnConnection(Part& part) const;

    sqlite3* m_connection;
    QString m_filePath;
    BuildPrompt m_build;
};
