#include "StoreFault.h"
#include "StoreProbe.h"
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoreHealth.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

namespace {

// What a loaded prompt holds, as one comparable text per prompt.
QString describe(const Prompt& prompt) {
    QStringList tags;
    for (const TagPtr& tag : prompt.tags())
        tags.append(tag->id().toString() + QLatin1Char('=') + tag->name());
    return QStringList{prompt.id().toString(),
                       prompt.title(),
                       prompt.body(),
                       QString::number(prompt.createdAt().toMSecsSinceEpoch()),
                       QString::number(prompt.updatedAt().toMSecsSinceEpoch()),
                       prompt.isPinned() ? QStringLiteral("pinned") : QStringLiteral("-"),
                       prompt.pinnedAt() ? QString::number(prompt.pinnedAt()->toMSecsSinceEpoch())
                                         : QStringLiteral("-"),
                       tags.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

struct Loaded {
    std::optional<StoreError> error;
    QStringList tags;
    QStringList prompts;
    bool damageReported = false;
};

Loaded load(const QString& path, int readers) {
    auto opened = StoreDatabase::open(path);
    if (auto* error = std::get_if<StoreError>(&opened))
        return {*error, {}, {}, false};
    StoreDatabase& database = *std::get<std::unique_ptr<StoreDatabase>>(opened);
    QSignalSpy damaged(&database.health(), &StoreHealth::damaged);
    QList<TagPtr> tags;
    QList<PromptPtr> prompts;
    Loaded loaded;
    loaded.error = database.loadLibrary(tags, prompts, readers);
    for (const TagPtr& tag : tags)
        loaded.tags.append(tag->id().toString() + QLatin1Char('=') + tag->name() + QLatin1Char('=') + tag->colorHex());
    for (const PromptPtr& prompt : prompts)
        loaded.prompts.append(describe(*prompt));
    loaded.damageReported = !damaged.isEmpty();
    return loaded;
}

// Prompts with gaps between their rows (some deleted), zero to three tags in varied order, some
// pinned, texts of every length up to several pages, some not ASCII; saved and closed, so all is in
// the file.
void writeLibrary(const QString& path, int count) {
    auto opened = ModelContainer::open(path);
    QVERIFY(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened));
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    QList<TagPtr> tags;
    for (int i = 0; i < 5; ++i) {
        tags.append(std::make_shared<Tag>(QStringLiteral("tag %1").arg(i), QStringLiteral("4D96F%1").arg(i)));
        context.insert(tags.last());
    }
    QList<PromptPtr> prompts;
    for (int i = 0; i < count; ++i) {
        QList<TagPtr> own;
        for (int t = 0; t < i % 4; ++t)
            own.append(tags.at((i + t * 2) % tags.size()));
        QString body(i * 37 % 9000, QChar(u'a' + i % 26));
        if (i % 5 == 0)
            body += QStringLiteral(" ünïcode 😀");
        auto prompt = std::make_shared<Prompt>(QStringLiteral("prompt %1 — ünïcode ✓").arg(i), body, own);
        if (i % 7 == 0)
            prompt->togglePin();
        context.insert(prompt);
        prompts.append(prompt);
    }
    QVERIFY(!context.save());
    for (int i = 0; i < count; i += 11)
        context.remove(prompts.at(i));
    QVERIFY(!context.save());
}

// Gives the prompts, in row order, the keys `keys` (ascending), and their tag rows with them.
void renumberPrompts(const QString& path, const QList<qint64>& keys) {
    QList<qint64> rows;
    for (int i = 0; i < keys.size(); ++i)
        rows.append(
            StoreProbe::value(path, QStringLiteral("SELECT pk FROM prompt ORDER BY pk LIMIT 1 OFFSET %1").arg(i))
                .toLongLong());
    QCOMPARE(rows.size(), StoreProbe::count(path, "prompt"));
    QStringList statements;
    // Out of the way first, so that no new key meets an old one.
    const qint64 aside = qint64(1) << 40;
    statements << QStringLiteral("UPDATE prompt SET pk = pk + %1").arg(aside)
               << QStringLiteral("UPDATE prompt_tag SET prompt = prompt + %1").arg(aside);
    for (int i = 0; i < keys.size(); ++i) {
        for (const char* update :
             {"UPDATE prompt SET pk = %1 WHERE pk = %2", "UPDATE prompt_tag SET prompt = %1 WHERE prompt = %2"})
            statements << QString::fromLatin1(update).arg(keys.at(i)).arg(rows.at(i) + aside);
    }
    const QString error = StoreProbe::execute(path, statements);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

} // namespace

class TestLibraryInParts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLibraryReadInPartsEqualsOneReadInOnePass_data() {
        QTest::addColumn<int>("readers");
        QTest::newRow("two") << 2;
        QTest::newRow("seven") << 7;
        QTest::newRow("as many as suit the size") << 0;
        QTest::newRow("more readers than prompts") << 1000;
    }

    void aLibraryReadInPartsEqualsOneReadInOnePass() {
        QFETCH(int, readers);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        writeLibrary(path, readers == 1000 ? 40 : 700);

        const Loaded onePass = load(path, 1);
        QVERIFY(!onePass.error);
        const Loaded inParts = load(path, readers);
        QVERIFY2(!inParts.error, qPrintable(inParts.error ? inParts.error->description : QString()));
        // Every connection of the readers was closed: the last one out folded the journal into the file.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QCOMPARE(inParts.tags, onePass.tags);
        QCOMPARE(inParts.prompts, onePass.prompts);
        QCOMPARE(onePass.prompts.size(), StoreProbe::count(path, "prompt"));
    }

    // Whatever keys the rows have (SQLite takes any 64-bit integer), each prompt is read once: the
    // ranges of keys are split without overflowing, however far apart the first and last lie.
    void everyKeyLayoutIsReadOnce_data() {
        QTest::addColumn<QList<qint64>>("keys");
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        QTest::newRow("a few rows, the last at 2^62") << QList<qint64>{1, 2, 3, 4, 5, qint64(1) << 62};
        QTest::newRow("sparse") << QList<qint64>{7, 1000, 1'000'003, qint64(1) << 33, qint64(1) << 50};
        QTest::newRow("negative") << QList<qint64>{-9000, -12, -11, -1, 0, 1, 5};
        QTest::newRow("near the lower end") << QList<qint64>{lowest, lowest + 1, lowest + 3, -1};
        QTest::newRow("near the upper end") << QList<qint64>{1, highest - 2, highest - 1, highest};
        QTest::newRow("both ends") << QList<qint64>{lowest, lowest + 1, 0, highest - 1, highest};
    }
    void everyKeyLayoutIsReadOnce() {
        QFETCH(QList<qint64>, keys);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        writeLibrary(path, int(keys.size()) + int(keys.size()) / 10 + 1); // every 11th is deleted
        const Loaded before = load(path, 1);
        QCOMPARE(before.prompts.size(), keys.size());
        renumberPrompts(path, keys);

        for (const int readers : {1, 0, 2, 8, 64}) {
            const Loaded loaded = load(path, readers);
            QVERIFY2(!loaded.error, qPrintable(loaded.error ? loaded.error->description : QString()));
            QCOMPARE(loaded.prompts, before.prompts);
        }
    }

    // Damage that only one reader meets fails the whole load, as in one pass: the last leaf of the
    // prompt table (it holds the last rows, in the last range only) or the prompts' tag rows.
    void damageMetByOneReaderFailsTheWholeLoad_data() {
        QTest::addColumn<bool>("inTagRows");
        QTest::addColumn<QString>("reading");
        QTest::newRow("the last rows of the prompts") << false << "Cannot read the prompts: ";
        QTest::newRow("the tag rows") << true << "Cannot read the tags of the prompts: ";
    }
    void damageMetByOneReaderFailsTheWholeLoad() {
        QFETCH(bool, inTagRows);
        QFETCH(QString, reading);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Corvanthine.store"));
        writeLibrary(path, 700);
        const qint64 lastLeaf =
            StoreProbe::value(path, QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'prompt' AND "
                                                   "pagetype = 'leaf' ORDER BY path DESC LIMIT 1"))
                .toLongLong();
        damage(path, inTagRows ? rootPage(path, QStringLiteral("prompt_tag"))
                               : Page{lastLeaf, StoreProbe::pragma(path, "page_size").toLongLong()});

        const Loaded onePass = load(path, 1);
        QVERIFY(onePass.error);
        const Loaded inParts = load(path, 4);
        QVERIFY(inParts.error);
        QVERIFY2(inParts.error->description.startsWith(reading), qPrintable(inParts.error->description));
        QCOMPARE(inParts.error->description, onePass.error->description);
        QVERIFY(inParts.damageReported);
        QVERIFY(inParts.prompts.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN(TestLibraryInParts)
#include "test_library_in_parts.moc"
