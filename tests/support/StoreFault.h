#pragma once

#include "StoreProbe.h"

#include <QString>
#include <QStringList>
#include <QTest>

// Makes the store file refuse a write, the way a full disk or a locked file would: a trigger that
// aborts every statement of `event` ("INSERT", "UPDATE" or "DELETE") on `table`. Runs through a
// connection of its own, as another program would.
inline void refuseWrites(const QString& filePath, const QString& event, const QString& table) {
    const QString error =
        StoreProbe::execute(filePath, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 "
                                                     "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END")
                                          .arg(table, event));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

inline void allowWrites(const QString& filePath, const QString& table) {
    const QString error = StoreProbe::execute(filePath, QStringLiteral("DROP TRIGGER refuse_%1").arg(table));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

inline const QStringList storeTables{QStringLiteral("tag"), QStringLiteral("prompt"), QStringLiteral("prompt_tag"),
                                     QStringLiteral("prompt_version")};
inline const QStringList storeWriteEvents{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")};

// Makes the store refuse every write to its records, whatever a save holds.
inline void refuseAllWrites(const QString& filePath) {
    QStringList statements;
    for (const QString& table : storeTables) {
        for (const QString& event : storeWriteEvents)
            statements.append(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END")
                                  .arg(table, event));
    }
    const QString error = StoreProbe::execute(filePath, statements);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

inline void allowAllWrites(const QString& filePath) {
    QStringList statements;
    for (const QString& table : storeTables) {
        for (const QString& event : storeWriteEvents)
            statements.append(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, event));
    }
    const QString error = StoreProbe::execute(filePath, statements);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}
