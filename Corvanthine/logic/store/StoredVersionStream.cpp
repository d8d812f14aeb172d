/*
 * Opens a private read-only SQLite connection and copies the wanted prompt rows into a ranked
 * temporary table, inside one read transaction. It then walks a single joined query whose rows
 * come grouped by rank. versionsOf() consumes rows up to the rank asked for. m_hasRow keeps the
 * first row of the next prompt, already stepped, for the next call. The stream owns the connection
 * and closes it only after its statement is finalized.
 */
#include "logic/store/StoredVersionStream.h"

#include "logic/store/JsonText.h"
#include "logic/store/StoredRows.h"

#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 2000;

} // namespace

StoredVersionStream::StoredVersionStream(sqlite3* connection)
    : m_connection(connection) {}

StoredVersionStream::~StoredVersionStream() {
    // The statement is finalized first; otherwise sqlite3_close_v2 would leave the connection open
    // as a zombie until it was.
    m_rows.reset();
    sqlite3_close_v2(m_connection);
}

StoreError StoredVersionStream::failure(const QString& reason) const {
    return {QStringLiteral("Cannot read the versions of the prompts: ") + reason, reason};
}

std::variant<std::unique_ptr<StoredVersionStream>, StoreError>
StoredVersionStream::open(const QString& location, const QList<qint64>& promptRows) {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(location.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    // The stream takes the connection before the result is checked, so any handle SQLite returned
    // with a failed open is still closed by the destructor.
    std::unique_ptr<StoredVersionStream> stream(new StoredVersionStream(connection));
    if (opened != SQLITE_OK)
        return stream->failure(connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                          : QString::fromUtf8(sqlite3_errstr(opened)));
    // Waits up to two seconds for a writer's lock instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(connection, busyTimeoutMs);
    if (auto error = stream->start(promptRows))
        return *error;
    return stream;
}

std::optional<StoreError> StoredVersionStream::start(const QList<qint64>& promptRows) {
    // The order is a table of the connection's own (in memory, gone with it), which the query walks
    // in order, finding each prompt's versions through the index by owner and position: nothing is
    // sorted, and the read transaction keeps one state of the file from the first row to the last.
    const char* setup = "PRAGMA temp_store = MEMORY; BEGIN; "
                        "CREATE TEMP TABLE export_order (rank INTEGER PRIMARY KEY, owner INTEGER NOT NULL)";
    if (sqlite3_exec(m_connection, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(QString::fromUtf8(sqlite3_errmsg(m_connection)));
    {
        StoredRows insert(m_connection, "INSERT INTO export_order (rank, owner) VALUES (?, ?)");
        // Rank is the position in promptRows. Each insert is stepped once and reset for the next
        // values. After a failure the loop runs on with no effect, and the error is checked once
        // afterwards.
        for (qsizetype rank = 0; rank < promptRows.size(); ++rank) {
            insert.bind(1, rank);
            insert.bind(2, promptRows.at(rank));
            insert.next();
            insert.restart();
        }
        if (!insert.error().isEmpty())
            return failure(insert.error());
    }
    m_rows = std::make_unique<StoredRows>(
        m_connection, "SELECT o.rank, v.id, v.promptId, v.title, v.body, v.tagNames, v.tagColors, v.createdAt "
                      "FROM export_order o JOIN prompt_version v ON v.owner = o.owner "
                      "ORDER BY o.rank, v.position, v.pk");
    // The first row is stepped here, so an error on it is returned by open rather than by the
    // first versionsOf call.
    m_hasRow = m_rows->next();
    if (!m_rows->error().isEmpty())
        return failure(m_rows->error());
    return std::nullopt;
}

std::optional<StoreError> StoredVersionStream::versionsOf(qsizetype index, QList<PromptVersionFields>& versions) {
    versions.clear();
    const StoredRows& row = *m_rows;
    // Rows of lower ranks belong to prompts the caller skipped and are stepped past. For example,
    // asking for index 2 with rows of ranks 1, 2, 2, 4 left drops the rank-1 row, reads both
    // rank-2 rows and leaves the rank-4 row current. A prompt without versions gets an empty list.
    while (m_hasRow && row.integer(0) <= index) {
        if (row.integer(0) == index) {
            PromptVersionFields& version = versions.emplace_back();
            version.id = row.uuid(1);
            version.promptId = row.uuid(2);
            version.title = row.text(3);
            version.body = row.text(4);
            version.tagNames = JsonText::parseList(row.textView(5));
            version.tagColors = JsonText::parseList(row.textView(6));
            version.createdAt = row.date(7);
        }
        m_hasRow = m_rows->next();
    }
    // A failed step also ends m_hasRow and is reported here, and `versions` may already hold part
    // of the prompt's rows.
    if (!m_rows->error().isEmpty())
        return failure(m_rows->error());
    return std::nullopt;
}
