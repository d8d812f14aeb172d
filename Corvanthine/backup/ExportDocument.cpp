/*
 * Takes a snapshot of a ModelContext's library and later streams it into a backup file. `of`
 * copies the tags in natural name order and, for each prompt, its fields, tag ids, body text and
 * store row. A prompt's versions are copied only when the context already holds them; the rest are
 * read from the store file at write time. `write` orders the prompts by update date, opens one
 * StoredVersionStream over their rows in that same order, and passes each prompt to BackupWriter.
 * The tags and format version then close the file, and commitSaveFile puts it in place.
 */
#include "ExportDocument.h"

#include "BackupWriter.h"
#include "core/Clock.h"
#include "core/ModelContext.h"
#include "core/NaturalTextOrder.h"
#include "core/Prompt.h"
#include "core/PromptVersion.h"
#include "core/StoreBatchWriter.h"
#include "core/StoreDatabase.h"
#include "core/StoredVersionStream.h"
#include "core/Tag.h"
#include "platform/SaveFileCommit.h"

#include <QSaveFile>
#include <algorithm>

ExportDocument ExportDocument::of(const ModelContext& context) {
    ExportDocument document;
    document.m_exportedAt = Clock::now();
    if (const StoreDatabase* database = context.database())
        document.m_storeFile = database->filePath();
    const QList<TagPtr> tags =
        context.fetchTags({}, [](const Tag& a, const Tag& b) { return naturalTextLessThan(a.name(), b.name()); });
    for (const TagPtr& tag : tags)
        document.m_tags.append(ExportedTag::from(*tag));

    // In the context's order; sorted by the writer, off this thread.
    const QList<PromptPtr> prompts = context.fetchPrompts();
    document.m_prompts.reserve(prompts.size());
    for (const PromptPtr& prompt : prompts) {
        Prompt& entry = document.m_prompts.emplace_back();
        // The members left as {} are filled below, or at write time from the stored versions.
        entry.fields = {prompt->id(), prompt->title(), {}, prompt->createdAt(), prompt->updatedAt(), {}, {}};
        entry.fields.tagIds.reserve(prompt->tags().size());
        for (const TagPtr& tag : prompt->tags())
            entry.fields.tagIds.append(tag->id());
        entry.body = prompt->bodyBytes();
        entry.row = StoreBatchWriter::rowOf(*prompt);
        // A prompt with no row yet, or a context with no store file, has nothing that could be
        // read later, so its versions are taken now even when they were never loaded.
        entry.versionsInMemory = prompt->versionsLoaded() || entry.row == 0 || document.m_storeFile.isEmpty();
        if (entry.versionsInMemory) {
            for (const PromptVersionPtr& version : prompt->versions())
                entry.fields.versions.append(ExportedPromptVersion::from(*version));
        }
    }
    return document;
}

std::optional<QString> ExportDocument::write(const QString& filePath, const std::atomic<bool>& cancelled) const {
    // Most recently updated first; equal dates keep the context's order.
    QList<const Prompt*> order;
    order.reserve(m_prompts.size());
    for (const Prompt& prompt : m_prompts)
        order.append(&prompt);
    std::stable_sort(order.begin(), order.end(),
                     [](const Prompt* a, const Prompt* b) { return a->fields.updatedAt > b->fields.updatedAt; });

    std::unique_ptr<StoredVersionStream> storedVersions;
    if (!m_storeFile.isEmpty()) {
        QList<qint64> rows;
        rows.reserve(order.size());
        for (const Prompt* prompt : std::as_const(order))
            rows.append(prompt->versionsInMemory ? 0 : prompt->row);
        auto opened = StoredVersionStream::open(m_storeFile, rows);
        if (auto* error = std::get_if<StoreError>(&opened))
            return error->description;
        storedVersions = std::move(std::get<std::unique_ptr<StoredVersionStream>>(opened));
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Set on the temporary file before a byte is written, so no one else can ever read the library
    // from it, and an older file's wider permissions are not taken over.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();

    BackupWriter writer(file);
    writer.begin(m_exportedAt);
    QList<PromptVersionFields> versions;
    // A write error ends the loop early; it is returned only after finish has run.
    for (qsizetype index = 0; index < order.size() && !writer.error(); ++index) {
        // Checked once per prompt, between writes. Returning before commitSaveFile discards the
        // QSaveFile's temporary file.
        if (cancelled)
            return QStringLiteral("The export was cancelled.");
        const Prompt& prompt = *order.at(index);
        ExportedPrompt exported = prompt.fields;
        exported.body = prompt.body.toText();
        if (!prompt.versionsInMemory) {
            // storedVersions is set here: versionsInMemory is true for every prompt whenever
            // m_storeFile is empty, so this branch runs only once a stream was opened.
            if (auto error = storedVersions->versionsOf(index, versions))
                return error->description;
            exported.versions.reserve(versions.size());
            // Fields are moved out, since `versions` is only a buffer reused from one prompt to
            // the next.
            for (PromptVersionFields& version : versions)
                exported.versions.append({version.id, version.promptId, std::move(version.title),
                                          std::move(version.body), std::move(version.tagNames),
                                          std::move(version.tagColors), version.createdAt});
        }
        writer.writePrompt(exported);
    }
    // Tags go in after all prompts, followed by the format version the file declares.
    writer.finish(m_tags, QString::fromLatin1(ExportedData::currentVersion));
    if (writer.error())
        return *writer.error();
    return commitSaveFile(file);
}
