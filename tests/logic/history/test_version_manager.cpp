/*
 * Tests PromptVersionManager: snapshots of a prompt's title, body and tag texts, skipping
 * snapshots whose text is unchanged, pruning to a given limit, ranking versions by date, and
 * restoring text while keeping tags. It also checks that versionHistoryLimit reads the stored
 * setting from a UserDefaults file, falling back to 50. Most cases use a TemporaryStore, saving
 * and reopening it to confirm that what createVersion changed in memory also reached the file.
 */
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// Times here are in milliseconds, so versions one second apart differ by 1000.
QDateTime at(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

// A prompt in the store with `count` older versions, one second apart, the newest holding "v<count-1>".
PromptPtr promptWithHistory(ModelContext& context, int count, qint64 firstDate = 1'000'000) {
    // The body "current" differs from every version body unless a test changes it.
    auto prompt = std::make_shared<Prompt>(QStringLiteral("title"), QStringLiteral("current"));
    context.insert(prompt);
    for (int i = 0; i < count; ++i) {
        auto version = std::make_shared<PromptVersion>(prompt->id(), QStringLiteral("title"),
                                                       QStringLiteral("v%1").arg(i), QList<TagPtr>{});
        version->setCreatedAt(at(firstDate + i * 1000));
        prompt->appendVersion(version);
        context.insert(version);
    }
    return prompt;
}

QStringList bodies(const QList<PromptVersionPtr>& versions) {
    QStringList result;
    for (const auto& version : versions)
        result.append(version->body());
    return result;
}

} // namespace

class TestVersionManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstSnapshotHoldsTheCurrentState() {
        TemporaryStore store;
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        auto blue = std::make_shared<Tag>(QStringLiteral("blue"), QStringLiteral("0000FF"));
        auto prompt = std::make_shared<Prompt>(QStringLiteral("T"), QStringLiteral("B"), QList<TagPtr>{red, blue});
        store.context().insert(prompt);
        // Tag names and colors are stored as two parallel lists in the prompt's tag order.
        PromptVersionManager().createVersion(*prompt, store.context(), 50);
        QVERIFY(!store.context().save());

        const PromptPtr reloaded = store.reopen().fetchPrompts().first();
        QCOMPARE(reloaded->versions().size(), 1);
        const PromptVersionPtr version = reloaded->versions().first();
        QCOMPARE(version->promptId(), prompt->id());
        QCOMPARE(version->title(), QStringLiteral("T"));
        QCOMPARE(version->body(), QStringLiteral("B"));
        QCOMPARE(version->tagNames(), (QStringList{"red", "blue"}));
        QCOMPARE(version->tagColors(), (QStringList{"FF0000", "0000FF"}));
    }

    void unchangedTextAddsNoVersion() {
        TemporaryStore store;
        auto prompt = std::make_shared<Prompt>(QStringLiteral("Café"), QStringLiteral("body"));
        store.context().insert(prompt);
        const PromptVersionManager manager;
        manager.createVersion(*prompt, store.context(), 50);
        // A second call with nothing changed adds no version.
        manager.createVersion(*prompt, store.context(), 50);
        QCOMPARE(prompt->versions().size(), 1);

        // Tags are not part of the compared text, so a tag change alone adds no version.
        prompt->updateTags({std::make_shared<Tag>(QStringLiteral("new"), QStringLiteral("000000"))});
        manager.createVersion(*prompt, store.context(), 50);
        QCOMPARE(prompt->versions().size(), 1);

        // The same title with a decomposed accent is the same text.
        prompt->setTitle(QStringLiteral("Cafe\u0301"));
        manager.createVersion(*prompt, store.context(), 50);
        QCOMPARE(prompt->versions().size(), 1);

        // Only a real change in text adds the second version.
        prompt->setBody(QStringLiteral("changed"));
        manager.createVersion(*prompt, store.context(), 50);
        QCOMPARE(prompt->versions().size(), 2);
    }

    void historyIsPrunedToTheLimit_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("oldestKept");
        // 50 stored plus the snapshot is 51, so v0 goes and v1 is the oldest kept.
        QTest::newRow("full history drops the oldest") << 50 << 50 << true << 50 << "v1";
        // 80 plus the snapshot, trimmed to 50, drops the 31 oldest, v0…v30.
        QTest::newRow("lowered limit prunes on the next snapshot") << 80 << 50 << true << 50 << "v31";
        // With the body equal to the newest version, no snapshot is taken and nothing is pruned,
        // so all 80 stay.
        QTest::newRow("a discarded snapshot prunes nothing") << 80 << 50 << false << 80 << "v0";
        // Limit 5 on 12 plus the snapshot keeps the snapshot and v8…v11.
        QTest::newRow("a limit below the settings' range is used as given") << 12 << 5 << true << 5 << "v8";
        // 205 plus the snapshot is 206, which is under 1000, so nothing is pruned.
        QTest::newRow("a limit above the settings' range is used as given") << 205 << 1000 << true << 206 << "v0";
        // A limit of 0 prunes everything, the new snapshot too.
        QTest::newRow("a limit of 0 keeps none, the snapshot included") << 12 << 0 << true << 0 << "";
        QTest::newRow("a negative limit keeps none") << 3 << -4 << true << 0 << "";
    }

    void historyIsPrunedToTheLimit() {
        QFETCH(int, existing);
        QFETCH(int, limit);
        QFETCH(bool, changed);
        QFETCH(int, expected);
        QFETCH(QString, oldestKept);

        TemporaryStore store;
        const PromptPtr prompt = promptWithHistory(store.context(), existing);
        // Makes the body equal to the newest version "v<existing-1>", so createVersion finds
        // nothing to record.
        if (!changed)
            prompt->setBody(QStringLiteral("v%1").arg(existing - 1));
        QVERIFY(!store.context().save());

        PromptVersionManager().createVersion(*prompt, store.context(), limit);
        QCOMPARE(prompt->versions().size(), expected);
        QVERIFY(!store.context().save());

        // ranked orders newest first, so last is the oldest kept and first is the newest.
        const QList<PromptVersionPtr> kept =
            PromptVersionManager::ranked(store.reopen().fetchPrompts().first()->versions());
        QCOMPARE(kept.size(), expected);
        if (expected == 0)
            return;
        QCOMPARE(kept.last()->body(), oldestKept);
        // Only a taken snapshot is known to be newest and to hold the prompt's body.
        if (changed)
            QCOMPARE(kept.first()->body(), prompt->body());
    }

    void theStoredLimitIsReadAsGiven_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("limit");
        // An unset value falls back to 50.
        QTest::newRow("unset") << QVariant() << qint64(50);
        QTest::newRow("a value the settings offer") << QVariant(120) << qint64(120);
        // 0 is read as is, though it keeps no history.
        QTest::newRow("0") << QVariant(0) << qint64(0);
        QTest::newRow("below the settings' range") << QVariant(3) << qint64(3);
        QTest::newRow("above the settings' range") << QVariant(5000) << qint64(5000);
        // Negative, non-numeric and fractional values all fall back to 50.
        QTest::newRow("negative") << QVariant(-1) << qint64(50);
        QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << qint64(50);
        QTest::newRow("not a whole number") << QVariant(QStringLiteral("12.5")) << qint64(50);
    }

    void theStoredLimitIsReadAsGiven() {
        QFETCH(QVariant, stored);
        QFETCH(qint64, limit);
        QTemporaryDir folder;
        // Each row gets a fresh file in its own temporary folder, so rows never see one another's
        // values.
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        if (stored.isValid())
            defaults.setValue(SettingsKeys::versionHistoryLimit, stored);
        QCOMPARE(versionHistoryLimit(defaults), limit);
    }

    void equalDatesRankInListOrder() {
        ModelContext context;
        const PromptPtr prompt = promptWithHistory(context, 3);
        // With equal dates, ranking keeps the list order, first appended first.
        for (const auto& version : prompt->versions())
            version->setCreatedAt(at(5000));
        QCOMPARE(bodies(PromptVersionManager::ranked(prompt->versions())), (QStringList{"v0", "v1", "v2"}));
    }

    void aSnapshotSurvivesVersionsFromTheFuture() {
        // The clock was set back: every stored version looks newer than the snapshot taken now.
        TemporaryStore store;
        // One day ahead in milliseconds, so every stored version is dated after the snapshot.
        const qint64 future = QDateTime::currentMSecsSinceEpoch() + 86'400'000;
        const PromptPtr prompt = promptWithHistory(store.context(), 10, future);
        // Although the snapshot ranks oldest by date, it is kept; at limit 10 the future version
        // v0 is dropped instead.
        PromptVersionManager().createVersion(*prompt, store.context(), 10);
        QVERIFY(!store.context().save());

        const QStringList kept = bodies(store.reopen().fetchPrompts().first()->versions());
        QCOMPARE(kept.size(), 10);
        QVERIFY(kept.contains(QStringLiteral("current")));
        QVERIFY(!kept.contains(QStringLiteral("v0")));
    }

    void restoreCopiesTextAndKeepsTags() {
        TemporaryStore store;
        auto tag = std::make_shared<Tag>(QStringLiteral("kept"), QStringLiteral("123456"));
        const PromptPtr prompt = promptWithHistory(store.context(), 3);
        prompt->updateTags({tag});
        QVERIFY(!store.context().save());

        const PromptVersionPtr oldest = PromptVersionManager::ranked(prompt->versions()).last();
        // This restore takes no context or limit and adds no version, so the count stays 3.
        PromptVersionManager().restoreVersion(*oldest, *prompt);
        QCOMPARE(prompt->body(), QStringLiteral("v0"));
        QCOMPARE(prompt->title(), QStringLiteral("title"));
        QCOMPARE(prompt->tags(), QList<TagPtr>{tag});
        // The update time is set at restore, later than the version's own date.
        QVERIFY(prompt->updatedAt() > oldest->createdAt());
        QCOMPARE(prompt->versions().size(), 3);
        QVERIFY(!store.context().save());
        QCOMPARE(store.reopen().fetchPrompts().first()->body(), QStringLiteral("v0"));
    }
};

CORVANTHINE_TEST_MAIN(TestVersionManager)
#include "test_version_manager.moc"
