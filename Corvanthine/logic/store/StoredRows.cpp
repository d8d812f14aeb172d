/*
 * Wraps one prepared SQLite statement. The first failed prepare, bind or step stores its code and
 * message, and every later bind, restart and step then does nothing.
 */
#include "logic/store/StoredRows.h"

StoredRows::StoredRows(sqlite3* handle, const char* sql) {
    if ((m_code = sqlite3_prepare_v2(handle, sql, -1, &m_statement, nullptr)) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

StoredRows::~StoredRows() {
    sqlite3_finalize(m_statement);
}

void StoredRows::bind(int index, qint64 value) {
    if (m_statement && m_error.isEmpty()) {
        if (const int result = sqlite3_bind_int64(m_statement, index, value); result != SQLITE_OK)
            fail(result);
    }
}

void StoredRows::restart() {
    if (m_statement && m_error.isEmpty())
        sqlite3_reset(m_statement);
}

bool StoredRows::next() {
    if (!m_statement || !m_error.isEmpty())
        return false;
    const int result = sqlite3_step(m_statement);
    // SQLITE_DONE ends the rows without an error; any other code counts as a failure.
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(result);
    return false;
}

void StoredRows::fail(int code) {
    // The message is read through the statement's own connection, because the handle given at
    // construction is not kept.
    m_code = code;
    m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}
