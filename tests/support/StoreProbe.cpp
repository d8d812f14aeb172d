/*
 * Each probe opens a SQLite connection of its own on the store file, runs one query or one batch
 * of statements through withConnection, and removes that connection before returning, so nothing
 * stays open between calls. Reads open the file read-only, while both execute overloads open it
 * writable. When a query fails, results fall back to -1, an empty list or string, or an invalid
 * QVariant, and execute returns the error text instead.
 */
#include "StoreProbe.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The result starts as a value-initialised object of the reader's return type, so when the file
// will not open the reader never runs and that default comes back.
template <typename Read> auto withConnection(const QString& filePath, Read&& read, bool readOnly = true) {
    // One fixed name: the connection is added and removed within each call, so these calls must
    // not nest.
    const QString name = QStringLiteral("store-probe");
    decltype(read(std::declval<QSqlQuery&>())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            result = read(query);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

int StoreProbe::count(const QString& filePath, const char* table) {
    return withConnection(filePath, [&](QSqlQuery& query) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table);
        // -1 when the statement fails or yields no row.
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    });
}

QStringList StoreProbe::titles(const QString& filePath) {
    return withConnection(filePath, [&](QSqlQuery& query) {
        QStringList result;
        if (query.exec(QStringLiteral("SELECT title FROM prompt ORDER BY pk"))) {
            while (query.next())
                result.append(query.value(0).toString());
        }
        return result;
    });
}

QString StoreProbe::pragma(const QString& filePath, const char* name) {
    return withConnection(filePath, [&](QSqlQuery& query) {
        return query.exec(QStringLiteral("PRAGMA ") + QString::fromLatin1(name)) && query.next()
                   ? query.value(0).toString()
                   : QString();
    });
}

QVariant StoreProbe::value(const QString& filePath, const QString& sql) {
    return withConnection(
        filePath, [&](QSqlQuery& query) { return query.exec(sql) && query.next() ? query.value(0) : QVariant(); });
}

QString StoreProbe::execute(const QString& filePath, const QString& statement) {
    return withConnection(
        filePath,
        [&](QSqlQuery& query) {
            // The statement prefixes the driver's message, e.g. "DROP TABLE x: no such table".
            return query.exec(statement) ? QString() : statement + QStringLiteral(": ") + query.lastError().text();
        },
        false);
}

QString StoreProbe::execute(const QString& filePath, const QStringList& statements) {
    return withConnection(
        filePath,
        [&](QSqlQuery& query) {
            // IMMEDIATE takes the write lock at the start, so a file another connection holds
            // fails here and not halfway through the batch.
            if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
                return query.lastError().text();
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    const QString error = statement + QStringLiteral(": ") + query.lastError().text();
                    // Rolls back so no part of the batch stays; its own result is ignored because
                    // the first error is what gets reported.
                    query.exec(QStringLiteral("ROLLBACK"));
                    return error;
                }
            }
            return query.exec(QStringLiteral("COMMIT")) ? QString() : query.lastError().text();
        },
        false);
}
