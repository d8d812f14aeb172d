#pragma once

#include "StoreProbe.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"

#include <QFile>
#include <QRandomGenerator>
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

struct Page {
    qint64 number = 0;
    qint64 size = 0;
};

// The page that holds the root of `table`. Read while the store is open: a reader of a closed store
// would leave journal files behind.
inline Page rootPage(const QString& filePath, const QString& table) {
    return {
        StoreProbe::value(filePath, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table))
            .toLongLong(),
        StoreProbe::pragma(filePath, "page_size").toLongLong()};
}

// Overwrites the page with random bytes, as a failing disk would.
inline void damage(const QString& filePath, const Page& page) {
    QVERIFY(page.number > 1 && page.size > 0);
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray noise(page.size, Qt::Uninitialized);
    QRandomGenerator generator(quint32(page.number));
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    QVERIFY(file.seek((page.number - 1) * page.size));
    QCOMPARE(file.write(noise), page.size);
}

// Writes a library of prompts with a version each at `filePath`, then overwrites the root page of
// its history table: the prompts still read, their histories do not, and a check of the whole file
// finds the damage.
inline void damageHistoryOfNewLibrary(const QString& filePath) {
    Page versionsRoot;
    {
        auto opened = ModelContainer::open(filePath);
        QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
        ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
        for (int i = 0; i < 300; ++i) {
            auto prompt = std::make_shared<Prompt>(QStringLiteral("prompt %1").arg(i), QStringLiteral("body"));
            prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
            context.insert(prompt);
        }
        QVERIFY(!context.save());
        versionsRoot = rootPage(filePath, QStringLiteral("prompt_version"));
    }
    damage(filePath, versionsRoot);
}
