/*
 * Tests VersionHistory against a temporary on-disk store. It covers newest-first ordering, titles
 * numbered from the oldest, text comparison that ignores tags and canonical forms, pairing of
 * stored tag texts, and restoring an old version. Restore cases fix the Clock, save, and then
 * reopen the store to check what reached the file, including pruning to the history limit. A
 * trigger added through a second connection makes prompt updates fail, which shows that a failed
 * restore is undone on its own while an unrelated pending change stays pending.
 */
#include "MemoryLogSink.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/history/VersionHistory.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

// Adds a fixed base in seconds, in UTC, so versions order by the given offsets alone.
QDateTime at(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, QTimeZone::utc());
}

// Adds the version to the prompt's list and to the context, so the next save writes it. It takes
// the prompt's current tags.
PromptVersionPtr addVersion(ModelContext& context, Prompt& prompt, const QString& body, qint64 seconds,
                            const QString& title = QStringLiteral("title")) {
    auto version = std::make_shared<PromptVersion>(prompt.id(), title, body, prompt.tags());
    version->setCreatedAt(at(seconds));
    prompt.appendVersion(version);
    context.insert(version);
    return version;
}

// A saved prompt holding "current" with `count` versions "v0" (oldest) ... "v<count-1>", a minute apart.
PromptPtr promptWithHistory(ModelContext& context, int count, const QList<TagPtr>& tags = {}) {
    // The body "current" differs from every version body "v0"…"v<count-1>".
    auto prompt = std::make_shared<Prompt>(QStringLiteral("title"), QStringLiteral("current"), tags);
    context.insert(prompt);
    for (int i = 0; i < count; ++i)
        addVersion(context, *prompt, QStringLiteral("v%1").arg(i), i * 60);
    return prompt;
}

QStringList bodies(const QList<PromptVersionPtr>& versions) {
    QStringList result;
    for (const auto& version : versions)
        result.append(version->body());
    return result;
}

// Runs SQL on the store file through a second connection, as another program would.
void runOnFile(const QString& filePath, const QString& statement) {
    // An empty error string means the statement succeeded; otherwise the error is shown in the
    // failure.
    const QString error = StoreProbe::execute(filePath, statement);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

} // namespace

class TestVersionHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The override is reset after each test so a fixed clock does not carry into the next test.
    void cleanup() { Clock::setOverride({}); }

    void listsNewestFirstKeepingTiesInListOrder() {
        TemporaryStore store;
        auto prompt = std::make_shared<Prompt>(QStringLiteral("t"), QStringLiteral("b"));
        store.context().insert(prompt);
        addVersion(store.context(), *prompt, QStringLiteral("old"), 0);
        addVersion(store.context(), *prompt, QStringLiteral("tie first"), 100);
        addVersion(store.context(), *prompt, QStringLiteral("newest"), 200);
        addVersion(store.context(), *prompt, QStringLiteral("tie second"), 100);
        const auto sorted = VersionHistory::sortedVersions(*prompt);
        // Newest first, and the two versions at offset 100 keep the order in which they were
        // appended.
        QCOMPARE(bodies(sorted), (QStringList{"newest", "tie first", "tie second", "old"}));
        // Titles count from the oldest: index 0 of 4 in newest-first order is Version 4, and index
        // 3 is Version 1.
        QCOMPARE(VersionHistory::versionTitle(0, 4), QStringLiteral("Version 4"));
        QCOMPARE(VersionHistory::versionTitle(3, 4), QStringLiteral("Version 1"));
    }

    void differenceIgnoresTagsAndCanonicalForms() {
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        Prompt prompt(QStringLiteral("Caf\u00E9"), QStringLiteral("body"), {red});
        PromptVersion sameText(prompt.id(), QStringLiteral("Cafe\u0301"), QStringLiteral("body"), {});
        // Only title and body count. The prompt's tag and a decomposed accent make no difference,
        // but a trailing space does.
        QVERIFY(!VersionHistory::differsFromPrompt(sameText, prompt));
        PromptVersion otherBody(prompt.id(), QStringLiteral("Caf\u00E9"), QStringLiteral("body "), {});
        QVERIFY(VersionHistory::differsFromPrompt(otherBody, prompt));
    }

    void pairsStoredTagsAsFarAsBothListsGo() {
        PromptVersion version(QUuid::createUuid(), QStringLiteral("t"), QStringLiteral("b"), {});
        // Three names and two colors pair only as far as the shorter list goes, so c is dropped.
        // With no names, nothing pairs.
        version.setTagTexts({"a", "b", "c"}, {"FF0000", "00FF00"});
        QCOMPARE(VersionHistory::storedTags(version),
                 (QList<VersionHistory::StoredTag>{{"a", "FF0000"}, {"b", "00FF00"}}));
        version.setTagTexts({}, {"FF0000"});
        QVERIFY(VersionHistory::storedTags(version).isEmpty());
    }

    void restoreTakesNoSnapshotWhenTheNewestAlreadyHoldsTheText() {
        TemporaryStore store;
        ModelContext& context = store.context();
        auto red = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        PromptPtr prompt = promptWithHistory(context, 3, {red});
        // The newest version now holds the prompt's current text "current".
        addVersion(context, *prompt, QStringLiteral("current"), 1000);
        // save and restoreVersion return something that tests false on success and an error
        // otherwise.
        QVERIFY(!context.save());
        const PromptVersionPtr oldest = VersionHistory::sortedVersions(*prompt).last();
        const QDateTime restoredAt = at(5000);
        Clock::setOverride([restoredAt] { return restoredAt; });

        // Restoring the oldest sets body and update time and keeps the tag. No snapshot is added
        // because the newest already holds "current", so four versions remain.
        QVERIFY(!VersionHistory::restoreVersion(*oldest, *prompt, context, 50));
        QCOMPARE(prompt->body(), QStringLiteral("v0"));
        QCOMPARE(prompt->updatedAt(), restoredAt);
        QCOMPARE(prompt->tags(), QList<TagPtr>{red});
        QCOMPARE(prompt->versions().size(), 4);

        // Reopening reads from the file, showing the restore was saved and not only applied in
        // memory.
        const PromptPtr reloaded = store.reopen().fetchPrompts().first();
        QCOMPARE(reloaded->body(), QStringLiteral("v0"));
        QCOMPARE(reloaded->updatedAt(), restoredAt);
        QCOMPARE(reloaded->tags().size(), 1);
        QCOMPARE(bodies(VersionHistory::sortedVersions(*reloaded)), (QStringList{"current", "v2", "v1", "v0"}));
    }

    void restoreKeepsAFullHistoryAtItsLimit() {
        TemporaryStore store;
        ModelContext& context = store.context();
        PromptPtr prompt = promptWithHistory(context, 10);
        QVERIFY(!context.save());
        // In newest-first order of v9…v0, index 4 is v5.
        const PromptVersionPtr chosen = VersionHistory::sortedVersions(*prompt).at(4); // "v5"
        Clock::setOverride([] { return at(100'000); });

        // The restore snapshots "current" first. At limit 10 that makes 11 versions, so the
        // oldest, v0, is pruned.
        QVERIFY(!VersionHistory::restoreVersion(*chosen, *prompt, context, 10));
        QCOMPARE(prompt->body(), QStringLiteral("v5"));
        const PromptPtr reloaded = store.reopen().fetchPrompts().first();
        const QStringList kept = bodies(VersionHistory::sortedVersions(*reloaded));
        QCOMPARE(kept.size(), 10);
        QCOMPARE(kept.first(), QStringLiteral("current"));
        QVERIFY(!kept.contains(QStringLiteral("v0")));
    }

    void restoreOfTheOldestVersionOfAFullHistory() {
        TemporaryStore store;
        ModelContext& context = store.context();
        PromptPtr prompt = promptWithHistory(context, 10);
        QVERIFY(!context.save());
        const PromptVersionPtr oldest = VersionHistory::sortedVersions(*prompt).last();
        Clock::setOverride([] { return at(100'000); });

        // The snapshot prunes the very version being restored; its text still arrives.
        QVERIFY(!VersionHistory::restoreVersion(*oldest, *prompt, context, 10));
        // The restored version ends up either marked deleted or not persisted.
        QVERIFY(oldest->isDeleted() || !oldest->isPersisted());
        QCOMPARE(prompt->body(), QStringLiteral("v0"));
        const PromptPtr reloaded = store.reopen().fetchPrompts().first();
        QCOMPARE(reloaded->body(), QStringLiteral("v0"));
        const QStringList kept = bodies(VersionHistory::sortedVersions(*reloaded));
        QCOMPARE(kept.size(), 10);
        QCOMPARE(kept.first(), QStringLiteral("current"));
        QVERIFY(!kept.contains(QStringLiteral("v0")));
    }

    void failedSaveUndoesTheRestoreAloneAndLosesNothing() {
        TemporaryStore store;
        ModelContext& context = store.context();
        PromptPtr prompt = promptWithHistory(context, 10);
        auto other = std::make_shared<Prompt>(QStringLiteral("other"), QStringLiteral("other body"));
        context.insert(other);
        QVERIFY(!context.save());
        const QDateTime savedUpdatedAt = prompt->updatedAt();
        const QList<PromptVersionPtr> before = VersionHistory::sortedVersions(*prompt);
        const PromptVersionPtr oldest = before.last();
        // Any update of a prompt row now aborts with a known message, so the restore's save fails.
        runOnFile(store.filePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prompt "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END"));
        // Pending from elsewhere (a pin whose save failed): the restore must leave it alone.
        other->togglePin();
        // Messages logged from here on are compared below.
        CapturedLog log;

        const auto error = VersionHistory::restoreVersion(*oldest, *prompt, context, 10);
        QVERIFY(error);
        QVERIFY2(error->description.contains(QLatin1String("refused on purpose")), qPrintable(error->description));
        // Exactly one log line is expected: the shown prefix followed by the error's description.
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Data error in restoring version: ") + error->description});

        // The restore is undone: the prompt, its history and the file are as before; the pin is pending.
        QCOMPARE(prompt->body(), QStringLiteral("current"));
        QCOMPARE(prompt->updatedAt(), savedUpdatedAt);
        // The history equals the list taken before the restore, and the file still holds 10
        // version rows, so neither the snapshot nor the pruning survived.
        QCOMPARE(VersionHistory::sortedVersions(*prompt), before);
        QVERIFY(!oldest->isDeleted());
        QCOMPARE(StoreProbe::count(store.filePath(), "prompt_version"), 10);
        QVERIFY(other->isPinned());
        // The pin on the other prompt is still a pending change, unlike the undone restore.
        QVERIFY(context.hasChanges());

        runOnFile(store.filePath(), QStringLiteral("DROP TRIGGER refuse"));
        // With the trigger gone, the pending pin saves. The file then shows the old body, the old
        // history and the pinned prompt.
        QVERIFY(!context.save());
        ModelContext& reloaded = store.reopen();
        QCOMPARE(reloaded.fetchPrompts().first()->body(), QStringLiteral("current"));
        QCOMPARE(bodies(VersionHistory::sortedVersions(*reloaded.fetchPrompts().first())), bodies(before));
        QVERIFY(reloaded.fetchPrompts().at(1)->isPinned());
    }
};

CORVANTHINE_TEST_MAIN(TestVersionHistory)
#include "test_version_history.moc"
