#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUuid>
#include <sqlite3.h>

// The rows of one statement read straight through SQLite's own interface: the library is read
// once at start, and for a large one Qt's row-by-row conversion to QVariant costs more than
// SQLite itself.
class StoredRows {
public:
    StoredRows(sqlite3* handle, const char* sql);
    ~StoredRows();
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;

    // Binds an integer to the statement's parameter `index` (from 1), before the first next().
    void bind(int index, qint64 value);
    // Makes the next next() run the statement again from its first row; the bound values stay
    // until bound anew. A failed statement stays failed.
    void restart();
    // The next row; false at the end or on an error (then error() says why).
    bool next();
    const QString& error() const { return m_error; }
    // SQLite's result code of the failing step (SQLITE_OK while nothing failed).
    int code() const { return m_code; }

    // Inline: called for every field of every row.
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    QDateTime date(int column) const { return QDateTime::fromMSecsSinceEpoch(integer(column), Qt::UTC); }
    // The store keeps its texts in UTF-16 (as Qt's driver creates it), so they are copied as they are.
    QStringView textView(int column) const {
        const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
        return QStringView(units, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(char16_t)));
    }
    QString text(int column) const { return textView(column).toString(); }
    QUuid uuid(int column) const { return QUuid::fromString(textView(column)); }

private:
    void fail(int code);

    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
    int m_code = 0;
};
