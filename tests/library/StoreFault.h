#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>

// Makes the store file refuse a write, the way a full disk or a locked file would: a trigger that
// aborts every statement of `event` ("INSERT", "UPDATE" or "DELETE") on `table`. Runs through a
// connection of its own, as another program would.
inline void refuseWrites(const QString& filePath, const QString& event, const QString& table) {
    const QString name = QStringLiteral("fault");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        const QString statement = QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END")
                                      .arg(table, event);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

inline void allowWrites(const QString& filePath, const QString& table) {
    const QString name = QStringLiteral("fault");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER refuse_%1").arg(table)));
    }
    QSqlDatabase::removeDatabase(name);
}
