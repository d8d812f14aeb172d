#pragma once

#include "StoreProbe.h"

#include <QString>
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
