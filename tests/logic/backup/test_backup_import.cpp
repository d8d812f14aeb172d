/*
 * Runs whole imports end to end. A backup file is written to a temporary folder,
 * DataExportImportViewModel hands it to BackupTasks, and the result is checked in the live context
 * and in the store reopened from disk. Importer ties a store, the tasks and the view model
 * together, BackupFile writes backups by hand, and libraryContents flattens a library into sorted
 * lines so two libraries compare. Cases cover an export and import round trip, matching by name
 * and title, logging, broken files, failed and interrupted saves, a read-only store, and the alert
 * text.
 */
#include "MemoryLogSink.h"
#include "ScratchDisk.h"
#include "StoreFault.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/backup/BackupTasks.h"
#include "logic/backup/BackupWriter.h"
#include "logic/backup/DataExportImportViewModel.h"
#include "logic/backup/ExportDocument.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ApplicationStore.h"
#include "logic/store/StoreHealth.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

// Registers ImportResult with the meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it in theAlertMessageListsCountsAndErrors.
Q_DECLARE_METATYPE(ImportResult)

namespace {

// Parses ISO text and converts it to UTC, the form in which the tests compare stored dates.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// A backup written by hand: tags as (id, name, colour), prompts as JSON objects.
struct BackupFile {
    QJsonArray tags;
    QJsonArray prompts;

    // Tag dates are fixed, and the default colour FF3B30 is the one a new tag from the file keeps,
    // as recordsAreMatchedByNameAndTitle checks. Returning *this lets the calls chain.
    BackupFile& tag(const QString& id, const QString& name, const QString& color = QStringLiteral("FF3B30")) {
        tags.append(QJsonObject{{"id", id},
                                {"name", name},
                                {"colorHex", color},
                                {"createdAt", "2024-01-01T00:00:00Z"},
                                {"updatedAt", "2024-01-02T00:00:00Z"}});
        return *this;
    }

    BackupFile& prompt(const QString& title, const QStringList& tagIds = {}, const QJsonArray& versions = {}) {
        // Each prompt gets a fresh lower-case id without braces, which the strict reader accepts.
        // updatedAt carries a +01:00 offset, so its 10:00 must be stored as 09:00 UTC.
        prompts.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                   {"title", title},
                                   {"body", "Body of " + title},
                                   {"createdAt", "2024-02-01T10:00:00Z"},
                                   {"updatedAt", "2024-02-03T10:00:00+01:00"},
                                   {"tagIds", QJsonArray::fromStringList(tagIds)},
                                   {"versions", versions}});
        return *this;
    }

    QByteArray bytes() const {
        // The random prompt ids are fixed when prompt() runs, so calling bytes() twice gives the
        // same text, which theSameFileTwiceImportsNothingTheSecondTime relies on.
        return QJsonDocument(QJsonObject{{"version", "1.0"},
                                         {"exportedAt", "2024-03-01T00:00:00Z"},
                                         {"tags", tags},
                                         {"prompts", prompts}})
            .toJson();
    }
};

// Two tag names but one colour, and a promptId chosen by the caller, so the import's handling of
// unequal lists and of a promptId that is not the prompt's own is visible.
QJsonObject versionObject(const QString& title, const QString& promptId) {
    return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"promptId", promptId},
            {"title", title},
            {"body", "Old body of " + title},
            {"tagNames", QJsonArray{"Gone", "Kept"}},
            {"tagColors", QJsonArray{"111111"}},
            {"createdAt", "2023-12-24T18:30:00Z"}};
}

// Fixed ids in the strict form, so prompts in a BackupFile can refer to the tags it declares.
const QString idA = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001");
const QString idB = QStringLiteral("BBBBBBBB-0000-0000-0000-000000000002");
const QString idC = QStringLiteral("CCCCCCCC-0000-0000-0000-000000000003");

// A store, a view model, and a folder for the files it imports.
struct Importer {
    // Members are built in order and destroyed in reverse. The view model therefore goes before
    // the tasks it was given, and the tasks go before the store they write to.
    TemporaryStore store;
    BackupTasks tasks;
    DataExportImportViewModel viewModel{tasks};
    QTemporaryDir folder;

    ModelContext& context() { return store.context(); }

    // Stops the run outright if the file cannot be opened or the write is short, so an import
    // never reads a half-written file.
    QString write(const QByteArray& contents, const QString& name = QStringLiteral("backup.json")) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write the test file");
        return file.fileName();
    }

    // Runs an import of the file to its end.
    ImportResult import(const QString& path) {
        // The spy is attached before the call, so the change back to not importing cannot be
        // missed.
        QSignalSpy finished(&viewModel, &DataExportImportViewModel::isImportingChanged);
        viewModel.importData(path, context());
        // The import must be running once importData returns, finish within ten seconds, and be
        // over when the signal arrives. Anything else stops the run, so no later check reads a
        // missing result.
        if (!viewModel.isImporting() || !finished.wait(10000) || viewModel.isImporting())
            qFatal("the import did not finish");
        return *viewModel.importResult();
    }

    ImportResult importBytes(const QByteArray& contents) { return import(write(contents)); }

    // Inserts into the context without saving; callers save when the tag must be on disk before
    // the import.
    TagPtr addTag(const QString& name, const QString& color) {
        auto tag = std::make_shared<Tag>(name, color);
        context().insert(tag);
        return tag;
    }
};

QStringList titles(const QList<PromptPtr>& prompts) {
    QStringList result;
    for (const PromptPtr& prompt : prompts)
        result.append(prompt->title());
    return result;
}

QStringList tagNames(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name() + QLatin1Char('/') + tag->colorHex());
    return result;
}

PromptPtr promptTitled(ModelContext& context, const QString& title) {
    const QList<PromptPtr> found = context.fetchPrompts([&](const Prompt& prompt) { return prompt.title() == title; });
    // Returns null when no prompt, or more than one, has the title, so a duplicate left by an
    // import shows up as a failed lookup.
    return found.size() == 1 ? found.first() : nullptr;
}

// Everything a backup carries of a library, in a comparable form; pins and tag dates are left out.
QStringList libraryContents(ModelContext& context) {
    // Sorting the lines makes the result independent of the order in which tags and prompts are
    // fetched.
    QStringList lines;
    for (const TagPtr& tag : context.fetchTags())
        lines.append(QStringLiteral("tag %1 %2").arg(tag->name(), tag->colorHex()));
    for (const PromptPtr& prompt : context.fetchPrompts()) {
        lines.append(QStringLiteral("prompt %1|%2|%3|%4|%5")
                         .arg(prompt->title(), prompt->body(), prompt->createdAt().toString(Qt::ISODateWithMs),
                              prompt->updatedAt().toString(Qt::ISODateWithMs), tagNames(prompt->tags()).join(',')));
        // Ids differ between libraries, so a version line records only whether its promptId is its
        // own prompt's id, which must hold in both.
        for (const PromptVersionPtr& version : prompt->versions())
            lines.append(QStringLiteral("  version %1|%2|%3|%4|%5|%6")
                             .arg(version->title(), version->body(), version->tagNames().join(','),
                                  version->tagColors().join(','), version->createdAt().toString(Qt::ISODateWithMs))
                             .arg(version->promptId() == prompt->id()));
    }
    lines.sort();
    return lines;
}

// A backup of `count` prompts, each with a long body and three versions: some megabytes.
QByteArray largeBackup(int count) {
    ExportedData data{QStringLiteral("1.0"), at("2025-01-01T00:00:00Z"), {}, {}};
    // 25 characters repeated 40 times make a 1,000-character body. With three version bodies each
    // prompt carries 4,000 characters, so 3,000 prompts carry 12 million.
    const QString body = QStringLiteral("A long body of a prompt. ").repeated(40);
    for (int i = 0; i < count; ++i) {
        ExportedPrompt prompt{
            QUuid::createUuid(), QStringLiteral("Prompt %1").arg(i), body, data.exportedAt, data.exportedAt, {}, {}};
        for (int v = 0; v < 3; ++v)
            prompt.versions.append({QUuid::createUuid(), prompt.id, prompt.title, body, {}, {}, data.exportedAt});
        data.prompts.append(prompt);
    }
    return encodeBackup(data);
}

} // namespace

class TestBackupImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resets the clock after every case, so a case that fails while the clock is fixed cannot leak
    // that time into the next one.
    void cleanup() { Clock::setOverride({}); }

    void aLibraryComesBackWholeFromItsExport() {
        Importer source;
        ModelContext& context = source.context();
        // Whole seconds, as a backup keeps them.
        QDateTime now = at("2025-01-01T08:00:00Z");
        // The lambda captures now by reference, so each later change to now moves the clock for
        // the records made after it.
        Clock::setOverride([&now] { return now; });
        const TagPtr work = source.addTag(QStringLiteral("Work / Office"), QStringLiteral("007AFF"));
        const TagPtr emoji = source.addTag(QStringLiteral("🦊 Fox"), QStringLiteral("FF9500"));
        source.addTag(QStringLiteral("Unused"), QStringLiteral("8E8E93"));
        auto prompt = std::make_shared<Prompt>(QStringLiteral("Say \"hello\""),
                                               QStringLiteral("Line 1\nLine 2 with {{name}} and {place}\n\t/ end 🦊"),
                                               QList<TagPtr>{work, emoji});
        context.insert(prompt);
        // Each version is taken a minute after the last, giving every record its own whole-second
        // timestamp, which the backup keeps exactly.
        now = now.addSecs(60);
        prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        prompt->update(QStringLiteral("Say \"hello\" again"), prompt->body() + QStringLiteral("\r\nmore"));
        // The pin is set only to show that it is not carried over: the import below finds it
        // cleared.
        prompt->togglePin();
        // Versions whose tag lists change and come back: each keeps its own.
        for (const QList<TagPtr>& tags :
             {QList<TagPtr>{emoji}, QList<TagPtr>{work}, QList<TagPtr>{}, QList<TagPtr>{work, emoji}}) {
            now = now.addSecs(60);
            prompt->setTags(tags);
            prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        }
        auto plain = std::make_shared<Prompt>(QStringLiteral("plain"), QString());
        context.insert(plain);
        // The negation passes when save reports no error, so the library is on disk before it is
        // exported.
        QVERIFY(!context.save());

        Importer target;
        // The clock is set before the export and not moved again. Both exports below therefore get
        // the same exportedAt, and tags created by the import get this time.
        now = at("2026-06-01T00:00:00Z");
        const QString exported = target.folder.filePath(QStringLiteral("export.json"));
        const std::atomic<bool> notCancelled{false};
        QCOMPARE(ExportDocument::of(context).write(exported, notCancelled), std::nullopt);
        const ImportResult result = target.import(exported);
        // Three tags, the unused one included, two prompts and five versions: the one appended
        // before the update and the four from the loop.
        QCOMPARE(result, (ImportResult{true, 3, 2, 5, {}}));
        // The target is compared after reopening its store, so what was written to disk must match
        // the source's live library.
        QCOMPARE(libraryContents(target.store.reopen()), libraryContents(context));
        // Pins are not in a backup; tags are dated by the import.
        QVERIFY(!promptTitled(target.context(), prompt->title())->isPinned());
        for (const TagPtr& tag : target.context().fetchTags())
            QCOMPARE(tag->createdAt(), now);

        // Read back from the file, the versions come from the store, not from memory: the same backup.
        const QString fromStore = target.folder.filePath(QStringLiteral("from-store.json"));
        QCOMPARE(ExportDocument::of(source.store.reopen()).write(fromStore, notCancelled), std::nullopt);
        QFile first(exported), second(fromStore);
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        // Byte equality also needs the same exportedAt, which the unchanged clock gives.
        QCOMPARE(second.readAll(), first.readAll());
    }

    void recordsAreMatchedByNameAndTitle() {
        Importer importer;
        ModelContext& context = importer.context();
        importer.addTag(QStringLiteral("Work"), QStringLiteral("007AFF"));
        // The existing prompt is saved so the skipped duplicate's body can be checked from disk
        // below.
        const auto existing = std::make_shared<Prompt>(QStringLiteral("Summary"), QStringLiteral("mine"));
        context.insert(existing);
        QVERIFY(!context.save());

        BackupFile file;
        file.tag(idA, QStringLiteral("Work"), QStringLiteral("FF0000")) // exists: reused with its own colour
            .tag(idB, QStringLiteral("work"))                           // another case: a new tag
            .tag(idC, QStringLiteral("Work"))                           // the same name twice: one tag
            .prompt(QStringLiteral("Summary"), {idA})                   // the title exists: skipped
            .prompt(QStringLiteral("summary"), {idA, idC, idB, idA, "DDDDDDDD-0000-0000-0000-000000000004"},
                    {versionObject("v1", idA), versionObject("v2", idA)})
            .prompt(QStringLiteral("summary"), {idB}); // the same title twice: the first wins
        // One new tag (work), one new prompt (the first lower-case summary) and its two versions.
        // The second summary and Summary are skipped.
        QCOMPARE(importer.importBytes(file.bytes()), (ImportResult{true, 1, 1, 2, {}}));
        // In the live library, the tags of the file and of the library both list the imported prompt.
        const PromptPtr live = promptTitled(context, QStringLiteral("summary"));
        for (const TagPtr& tag : context.fetchTags())
            QCOMPARE(tag->prompts(), QList<PromptPtr>{live});

        ModelContext& reopened = importer.store.reopen();
        // The existing Work keeps its 007AFF rather than the file's FF0000, and the new work takes
        // the builder's default colour.
        QCOMPARE(tagNames(reopened.fetchTags()), QStringList({"Work/007AFF", "work/FF3B30"}));
        QCOMPARE(promptTitled(reopened, QStringLiteral("Summary"))->body(), QStringLiteral("mine"));
        const PromptPtr imported = promptTitled(reopened, QStringLiteral("summary"));
        QVERIFY(imported);
        QCOMPARE(imported->body(), QStringLiteral("Body of summary"));
        // Both ids of "Work" lead to the one tag; the unknown id is passed over.
        QCOMPARE(tagNames(imported->tags()), QStringList({"Work/007AFF", "work/FF3B30"}));
        // The file's dates are kept rather than set at import time: updatedAt's 10:00+01:00
        // becomes 09:00 UTC.
        QCOMPARE(imported->createdAt(), at("2024-02-01T10:00:00Z"));
        QCOMPARE(imported->updatedAt(), at("2024-02-03T09:00:00Z"));
        QVERIFY(!imported->isPinned());
        QCOMPARE(imported->versions().size(), 2);
        for (const PromptVersionPtr& version : imported->versions()) {
            QCOMPARE(version->promptId(), imported->id()); // re-pointed to the new prompt
            QCOMPARE(version->createdAt(), at("2023-12-24T18:30:00Z"));
            // The version's tag texts are copied as they stand, although Gone is no tag in either
            // library and there are fewer colours than names.
            QCOMPARE(version->tagNames(), QStringList({"Gone", "Kept"}));
            QCOMPARE(version->tagColors(), QStringList({"111111"}));
        }
        // The versions keep the file's order, v1 before v2.
        QCOMPARE(imported->versions().first()->title(), QStringLiteral("v1"));
    }

    void namesMatchWhenCanonicallyEquivalent() {
        Importer importer;
        // The existing tag and prompt use precomposed letters. The file spells the same words with
        // a base letter plus a combining accent.
        importer.addTag(QStringLiteral("Caf\u00e9"), QStringLiteral("007AFF"));
        // The prompt is only inserted, not saved. Matching still sees it, since otherwise both of
        // the file's prompts would be counted.
        importer.context().insert(std::make_shared<Prompt>(QStringLiteral("R\u00e9sum\u00e9"), QString()));
        BackupFile file;
        file.tag(idA, QStringLiteral("Cafe\u0301")).tag(idB, QStringLiteral(" Caf\u00e9"));
        file.prompt(QStringLiteral("Re\u0301sume\u0301"), {idA}).prompt(QStringLiteral("R\u00e9sum\u00e9 "));
        // Decomposed accents match; a space does not.
        QCOMPARE(importer.importBytes(file.bytes()), (ImportResult{true, 1, 1, 0, {}}));
    }

    void theSameFileTwiceImportsNothingTheSecondTime() {
        Importer importer;
        BackupFile file;
        file.tag(idA, QStringLiteral("Work")).prompt(QStringLiteral("One"), {idA}).prompt(QStringLiteral("Two"));
        // The first import adds Work and both prompts. The second finds each by name and title,
        // adds nothing, and still reports success.
        QCOMPARE(importer.importBytes(file.bytes()), (ImportResult{true, 1, 2, 0, {}}));
        QCOMPARE(importer.importBytes(file.bytes()), (ImportResult{true, 0, 0, 0, {}}));
        // An empty backup is a success with nothing imported, not an error.
        QCOMPARE(importer.importBytes(BackupFile().bytes()), (ImportResult{true, 0, 0, 0, {}}));
    }

    void aBodyOfMillionsOfCharactersComesBackWhole() {
        // Longer than the import keeps for its reader to free: let go of as soon as it is saved.
        const QString body = QStringLiteral("0123456789abcdé🦊\n").repeated(70000);
        ExportedData data{QStringLiteral("1.0"), at("2025-01-01T00:00:00Z"), {}, {}};
        ExportedPrompt prompt{
            QUuid::createUuid(), QStringLiteral("Long"), body, data.exportedAt, data.exportedAt, {}, {}};
        prompt.versions.append({QUuid::createUuid(), prompt.id, prompt.title, body, {}, {}, data.exportedAt});
        data.prompts.append(prompt);
        data.prompts.append({QUuid::createUuid(),
                             QStringLiteral("Short"),
                             QStringLiteral("after it"),
                             data.exportedAt,
                             data.exportedAt,
                             {},
                             {}});

        Importer importer;
        // Two prompts and the one version of the long prompt are imported. The short prompt after
        // it checks that the import goes on correctly once the long one has been saved.
        QCOMPARE(importer.importBytes(encodeBackup(data)), (ImportResult{true, 0, 2, 1, {}}));
        ModelContext& reopened = importer.store.reopen();
        const PromptPtr stored = promptTitled(reopened, QStringLiteral("Long"));
        QCOMPARE(stored->body(), body);
        // The version's body must come back whole too, not only the prompt's.
        QCOMPARE(stored->versions().value(0)->body(), body);
        QCOMPARE(promptTitled(reopened, QStringLiteral("Short"))->body(), QStringLiteral("after it"));
    }

    void theImportReportsItsWayInTheLogAndTheFlags() {
        Importer importer;
        CapturedLog log;
        QSignalSpy alert(&importer.viewModel, &DataExportImportViewModel::showingImportAlertChanged);
        BackupFile file;
        file.tag(idA, QStringLiteral("Work")).prompt(QStringLiteral("One"), {idA}, {versionObject("v", idA)});
        // The start message names the file by its name alone, not its full path, with the space
        // kept as written.
        importer.import(importer.write(file.bytes(), QStringLiteral("My Backup.json")));
        // One tag, one prompt and one version are imported here, and the completion count is 2.
        QCOMPARE(log.messages(),
                 QStringList({"Starting data import from: My Backup.json", "Import file decoded: 1 tags, 1 prompts",
                              "Import completed - items: 2"}));
        // The alert flag changes exactly once and ends up set.
        QCOMPARE(alert.count(), 1);
        QVERIFY(importer.viewModel.showingImportAlert());
        QVERIFY(!importer.viewModel.isImporting());
    }

    void aBrokenFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        BackupFile good;
        good.tag(idA, QStringLiteral("Work")).prompt(QStringLiteral("One"), {idA});
        const QByteArray bytes = good.bytes();
        QTest::newRow("not JSON") << QByteArray("{ not json") << "not valid JSON";
        // Renaming a key removes the member under its real name, so the reason says it is missing.
        QTest::newRow("no exportedAt") << QByteArray(bytes).replace("\"exportedAt\"", "\"exported\"")
                                       << "“exportedAt” is missing";
        QTest::newRow("no versions") << QByteArray(bytes).replace("\"versions\"", "\"Versions\"")
                                     << "“prompts[0].versions” is missing";
        // Only the prompt's key is renamed. It becomes tags, which is unknown at that level and
        // ignored, and tagIds is reported.
        QTest::newRow("no tagIds") << QByteArray(bytes).replace("\"tagIds\"", "\"tags\"") << "“prompts[0].tagIds”";
        QTest::newRow("date without zone")
            << QByteArray(bytes).replace("2024-02-01T10:00:00Z", "2024-02-01T10:00:00") << "“prompts[0].createdAt”";
        // The replacement hits the tag's id and the prompt's tagIds entry alike, and the tag is
        // the place named.
        QTest::newRow("braced id") << QByteArray(bytes).replace("\"" + idA.toUtf8() + "\"",
                                                                "\"{" + idA.toUtf8() + "}\"")
                                   << "“tags[0].id”";
        QTest::newRow("short id") << QByteArray(bytes).replace(idA.toUtf8(), "AAAAAAAA-0000") << "“tags[0].id”";
        // A null where text is required has its own wording, is null, distinct from is missing.
        QTest::newRow("null for text") << QByteArray(bytes).replace("\"Body of One\"", "null")
                                       << "“prompts[0].body” is null";
    }

    void aBrokenFileChangesNothing() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        Importer importer;
        // A saved tag of the user's gives the store something the failed import must leave in
        // place.
        importer.addTag(QStringLiteral("Mine"), QStringLiteral("007AFF"));
        QVERIFY(!importer.context().save());
        const QStringList before = libraryContents(importer.context());
        CapturedLog log;

        const ImportResult result = importer.importBytes(contents);
        QVERIFY(!result.success);
        QCOMPARE(result.importedTagsCount + result.importedPromptsCount + result.importedVersionsCount, 0);
        QCOMPARE(result.errors.size(), 1);
        QVERIFY2(result.errors.first().startsWith(QStringLiteral("Failed to import data: ")) &&
                     result.errors.first().contains(reason),
                 qPrintable(result.errors.first()));
        // No change is left pending in the context, and the store reopened from disk matches the
        // snapshot taken before the import.
        QVERIFY(!importer.context().hasChanges());
        QCOMPARE(libraryContents(importer.store.reopen()), before);
        // The first log entry is the start message, so entries 1 and 2 follow it. 23 is the length
        // of the "Failed to import data: " prefix; the log repeats what comes after it.
        QCOMPARE(log.messages().mid(1, 2),
                 QStringList({"Import failed", "Import failed: " + result.errors.first().mid(23)}));
    }

    void aMissingFileIsReported() {
        Importer importer;
        // The file is never written, so the path leads nowhere. The error quotes the file name
        // alone inside curly quotes.
        const ImportResult result = importer.import(importer.folder.filePath(QStringLiteral("gone.json")));
        QVERIFY(!result.success);
        QVERIFY2(result.errors.value(0).startsWith(QStringLiteral("Failed to import data: The file “gone.json”")),
                 qPrintable(result.errors.value(0)));
    }

    void aFailedSaveLeavesNothingOfTheImportBehind() {
        Importer importer;
        ModelContext& context = importer.context();
        const TagPtr mine = importer.addTag(QStringLiteral("Mine"), QStringLiteral("007AFF"));
        QVERIFY(!context.save());
        // A change of the user's own waits in the context while the import runs.
        mine->update(QStringLiteral("Mine, renamed"), QStringLiteral("FF9500"));
        // The pending prompt uses the renamed tag, so both the rename and the tag's link to a new
        // prompt must outlive the failed import.
        auto pending = std::make_shared<Prompt>(QStringLiteral("Pending"), QString(), QList<TagPtr>{mine});
        context.insert(pending);

        // Refuses inserts into prompt_version in the store file, so the import's save fails once
        // it has a version to store.
        refuseWrites(importer.store.filePath(), QStringLiteral("INSERT"), QStringLiteral("prompt_version"));
        BackupFile file;
        file.tag(idA, QStringLiteral("Imported tag"))
            .tag(idB, QStringLiteral("Mine, renamed"))
            .prompt(QStringLiteral("Imported"), {idA, idB}, {versionObject("v", idA)});
        const ImportResult result = importer.importBytes(file.bytes());
        QVERIFY(!result.success);
        QCOMPARE(result.importedTagsCount + result.importedPromptsCount + result.importedVersionsCount, 0);
        QVERIFY(result.errors.value(0).startsWith(QStringLiteral("Failed to import data: ")));

        // The import is gone from the context; the user's changes are still pending, and intact.
        QCOMPARE(titles(context.fetchPrompts()), QStringList{"Pending"});
        QCOMPARE(tagNames(context.fetchTags()), QStringList{"Mine, renamed/FF9500"});
        QCOMPARE(tagNames(pending->tags()), QStringList{"Mine, renamed/FF9500"});
        QCOMPARE(mine->prompts(), QList<PromptPtr>{pending});

        // With writes allowed again, the user's pending changes save on their own and nothing of
        // the import reaches the disk.
        allowWrites(importer.store.filePath(), QStringLiteral("prompt_version"));
        QVERIFY(!context.save());
        ModelContext& reopened = importer.store.reopen();
        QCOMPARE(titles(reopened.fetchPrompts()), QStringList{"Pending"});
        QCOMPARE(tagNames(reopened.fetchTags()), QStringList{"Mine, renamed/FF9500"});
    }

    void quittingDuringAnImportLeavesAllOfItOrNothing() {
        TemporaryStore store;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("large.json"));
        QFile file(path);
        // 3,000 prompts give a file of many megabytes, large enough that the import is still
        // running when the check below fires.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(largeBackup(3000)) > 0);
        file.close();

        auto tasks = std::make_unique<BackupTasks>();
        // BackupTasks is used without a view model and held by pointer, so it can be destroyed
        // mid-import. The -wal file beside the store grows past 1 MiB while the import's
        // transaction is written.
        tasks->importData(path, store.context());
        // Under way: the import's transaction is being written.
        QTRY_VERIFY(QFileInfo(store.filePath() + QStringLiteral("-wal")).size() > 1024 * 1024);
        // What quitting does: the application's work is stopped before the store closes.
        tasks.reset();

        // Reopening reads only what was committed: the import's whole transaction or none of it.
        const qsizetype prompts = store.reopen().fetchPrompts().size();
        QVERIFY2(prompts == 0 || prompts == 3000, qPrintable(QString::number(prompts)));
    }

    void aLibraryThatCannotBeSavedExportsWholeAndRefusesAnImport() {
        QTemporaryDir dataFolder, outside;
        // Mounts a 4 MiB file system at the data folder so it can later be made read-only; where
        // mounting is not allowed the case is skipped.
        ScratchDisk disk(dataFolder.path(), 4 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(QStringLiteral("This system lets a test mount no file system of its own (%1), so "
                                            "a read-only folder cannot be made here")
                                 .arg(disk.problem())));
        // Settings live outside the data folder, so they stay writable once the folder is
        // read-only.
        UserDefaults settings(outside.filePath(QStringLiteral("settings.ini")));
        {
            // This container lives only inside the block, so the library is saved and released
            // before the folder is made read-only.
            auto outcome = ApplicationStore::open(dataFolder.path(), settings);
            QVERIFY(outcome.container);
            auto prompt = std::make_shared<Prompt>(QStringLiteral("Kept"), QStringLiteral("first"));
            outcome.container->mainContext().insert(prompt);
            // One version is taken of the first body before the update to second, so the library
            // holds one version for the export to find.
            prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
            prompt->update(prompt->title(), QStringLiteral("second"));
            QVERIFY(!outcome.container->mainContext().save());
        }
        QVERIFY(disk.makeReadOnly());
        auto outcome = ApplicationStore::open(dataFolder.path(), settings);
        // The store still opens, but its health reports why it is read-only.
        QVERIFY(outcome.container && outcome.container->database().health().readOnlyReason());
        ModelContext& context = outcome.container->mainContext();

        // The versions are read from the store file, which cannot be written beside.
        const QString exported = outside.filePath(QStringLiteral("export.json"));
        const std::atomic<bool> notCancelled{false};
        QCOMPARE(ExportDocument::of(context).write(exported, notCancelled), std::nullopt);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray prompts = QJsonDocument::fromJson(file.readAll()).object().value("prompts").toArray();
        QCOMPARE(prompts.size(), 1);
        QCOMPARE(prompts.first().toObject().value("versions").toArray().size(), 1);

        BackupTasks tasks;
        DataExportImportViewModel viewModel{tasks};
        BackupFile backup;
        backup.tag(idA, QStringLiteral("New")).prompt(QStringLiteral("New"), {idA});
        QFile incoming(outside.filePath(QStringLiteral("incoming.json")));
        QVERIFY(incoming.open(QIODevice::WriteOnly) && incoming.write(backup.bytes()) > 0);
        incoming.close();
        // The import gets the read-only store's context, which must refuse it with the health
        // reason followed by the fixed ending of the message.
        viewModel.importData(incoming.fileName(), context);
        QTRY_VERIFY(!viewModel.isImporting() && viewModel.importResult());
        const QString refusal = *outcome.container->database().health().readOnlyReason() +
                                QStringLiteral(", so nothing is saved until Corvanthine starts again");
        QCOMPARE(viewModel.importResult()->errors, QStringList{QStringLiteral("Failed to import data: ") + refusal});
        // Only the prompt saved earlier is there; nothing of the backup was added to the context.
        QCOMPARE(context.fetchPrompts().size(), 1);
    }

    void theAlertMessageListsCountsAndErrors_data() {
        QTest::addColumn<ImportResult>("result");
        QTest::addColumn<QString>("message");
        // Each row pairs a result with the full alert text: a heading chosen by success, then the
        // three counts, then, when there are errors, each on its own line.
        QTest::newRow("success") << ImportResult{true, 2, 3, 5, {}}
                                 << "Import completed successfully!\n\nImported:\n• 2 tags\n• 3 prompts\n• 5 versions";
        // Counts are not made singular, so one tag is written as 1 tags.
        QTest::newRow("counts of one stay plural")
            << ImportResult{true, 1, 1, 1, {}}
            << "Import completed successfully!\n\nImported:\n• 1 tags\n• 1 prompts\n• 1 versions";
        // A result that is not a success takes the issues heading even when items were imported.
        QTest::newRow("one error") << ImportResult{false, 0, 2, 0, {"Failed to import tag 'x': broken"}}
                                   << "Import completed with issues:\n\nImported:\n• 0 tags\n• 2 prompts\n• 0 "
                                      "versions\n\nErrors:\nFailed to import tag 'x': broken";
        QTest::newRow("two errors") << ImportResult{false, 0, 0, 0, {"first", "second"}}
                                    << "Import completed with issues:\n\nImported:\n• 0 tags\n• 0 prompts\n• 0 "
                                       "versions\n\nErrors:\nfirst\nsecond";
        // Numbers are written without grouping separators.
        QTest::newRow("large counts") << ImportResult{true, 12345, 0, 1000000, {}}
                                      << "Import completed successfully!\n\nImported:\n• 12345 tags\n• 0 prompts\n• "
                                         "1000000 versions";
    }

    void theAlertMessageListsCountsAndErrors() {
        QFETCH(ImportResult, result);
        QFETCH(QString, message);
        QCOMPARE(importResultMessage(result), std::optional<QString>(message));
        // No result at all gives no message.
        QCOMPARE(importResultMessage(std::nullopt), std::nullopt);
    }
};

CORVANTHINE_SCRATCH_DISK_TEST_MAIN_WITH(QCoreApplication, TestBackupImport)
#include "test_backup_import.moc"
