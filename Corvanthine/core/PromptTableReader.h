#pragma once

#include "RecordPointers.h"

#include <QList>
#include <QString>
#include <functional>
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
    // Builds one record from a row of `columns`, its body packed by the part's own writer; called
    // on the thread that reads the part.
    using BuildPrompt = PromptPtr (*)(const StoredRows& row, PackedTextWriter& texts);
    static constexpr const char* columns = "pk, id, title, body, createdAt, updatedAt, isPinned, pinnedAt";

    // Below this many rows one pass is faster than opening more connections.
    static constexpr qint64 smallestParted = 20000;

    struct Failure {
        QString reason;
        int code = 0;           // SQLite's result code
        bool alongside = false; // the read alongside failed, not the prompts
    };
    // Another read of the same file, made beside the parts on a read-only connection of its own
    // when the table is read in parts, and on the given connection after the prompts otherwise.
    using ReadAlongside = std::function<std::optional<Failure>(sqlite3* connection)>;

    PromptTableReader(sqlite3* connection, QString filePath, BuildPrompt build);

    // Appends every prompt to `prompts` in row order. `parts`: how many parts to read the table in
    // (0: as many as suit its size and the machine). Nothing is appended when any part fails.
    // `alongside`, when given, is read too; its failure fails the read.
    std::optional<Failure> read(QList<PromptPtr>& prompts, int parts = 0, const ReadAlongside& alongside = {}) const;

    // The parts for a table spanning `rows` rows on this machine.
    static int partsFor(qint64 rows);

private:
    struct Part;
    std::optional<Failure> readPart(sqlite3* connection, Part& part) const;
    // Runs `read` on a read-only connection of its own, closed when it returns.
    std::optional<Failure> onItsOwnConnection(const std::function<std::optional<Failure>(sqlite3*)>& read) const;

    sqlite3* m_connection;
    QString m_filePath;
    BuildPrompt m_build;
};
