/*
 * Snapshots a context's library as plain values and writes it out as a backup file. begin records
 * the time, the store location, the tags sorted by name and the list of prompt records.
 * takePrompts then copies those records into Prompt entries a batch at a time, packing tag ids
 * into one shared list and already-read versions into another; of does both steps in one call.
 * write sorts the entries, opens one version stream for the prompts whose versions were not
 * copied, and streams everything through BackupWriter into a QSaveFile, which is committed only
 * after the writer reports no error.
 */
#include "logic/backup/ExportDocument.h"

#include "logic/backup/BackupWriter.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/search/NaturalTextOrder.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreBatchWriter.h"
#include "logic/store/StoreDatabase.h"
#include "logic/store/StoredVersionStream.h"
#include "platform/SaveFileCommit.h"

#include <QSaveFile>
#include <algorithm>

ExportDocument ExportDocument::begin(const ModelContext& context) {
    ExportDocument document;
    document.m_exportedAt = Clock::now();
    if (const StoreDatabase* database = context.database())
        document.m_storeLocation = database->location();
    const QList<TagPtr> tags =
        context.fetchTags({}, [](const Tag& a, const Tag& b) { return naturalTextLessThan(a.name(), b.name()); });
    for (const TagPtr& tag : tags)
        document.m_tags.append(ExportedTag::from(*tag));
    // In the context's order; sorted by the writer, off this thread.
    document.m_untaken = context.fetchPrompts();
    // Reserved once for every prompt, so the batches that takePrompts appends do not regrow the
    // list.
    document.m_prompts.reserve(document.m_untaken.size());
    return document;
}

bool ExportDocument::takePrompts(qsizetype count) {
    // Clamped to the list, so a count past the end takes what is left: with 250 prompts and a
    // count of 100, three calls take 100, 100 and 50, and only the third returns true.
    const qsizetype end = std::min(m_untaken.size(), m_taken + count);
    for (; m_taken < end; ++m_taken) {
        const ::Prompt& prompt = *m_untaken.at(m_taken);
        Prompt& entry = m_prompts.emplace_back();
        entry.id = prompt.id();
        entry.title = prompt.title();
        entry.body = prompt.bodyBytes();
        entry.createdAt = prompt.createdAt();
        entry.updatedAt = prompt.updatedAt();
        entry.row = StoreBatchWriter::rowOf(prompt);
        // The tag ids go into the shared m_tagIds after those of earlier prompts, and firstTag and
        // tagCount find them again: 5 and 2 mean the ids at 5 and 6.
        entry.firstTag = m_tagIds.size();
        entry.tagCount = prompt.tags().size();
        for (const TagPtr& tag : prompt.tags())
            m_tagIds.append(tag->id());
        // Versions are copied now when the context has read them, when the prompt has no store
        // row, or when there is no store to read from. So every entry left with versions -1 has
        // both a row and a store location, which write relies on.
        if (prompt.versionsLoaded() || entry.row == 0 || m_storeLocation.isEmpty()) {
            entry.versions = m_versionsInMemory.size();
            QList<ExportedPromptVersion>& versions = m_versionsInMemory.emplace_back();
            for (const PromptVersionPtr& version : prompt.versions())
                versions.append(ExportedPromptVersion::from(*version));
        }
    }
    if (m_taken < m_untaken.size())
        return false;
    // The records stay with the thread that owns them.
    m_untaken = {};
    m_taken = 0;
    return true;
}

ExportDocument ExportDocument::of(const ModelContext& context) {
    ExportDocument document = begin(context);
    document.takePrompts(document.m_untaken.size());
    return document;
}

ExportedPrompt ExportDocument::exported(const Prompt& prompt) const {
    ExportedPrompt exported{prompt.id, prompt.title, prompt.body.toText(), prompt.createdAt, prompt.updatedAt, {}, {}};
    exported.tagIds = m_tagIds.mid(prompt.firstTag, prompt.tagCount);
    if (prompt.versions >= 0)
        exported.versions = m_versionsInMemory.at(prompt.versions);
    return exported;
}

std::optional<QString> ExportDocument::write(const QString& filePath, const std::atomic<bool>& cancelled) const {
    // Most recently updated first; equal dates keep the context's order.
    QList<const Prompt*> order;
    order.reserve(m_prompts.size());
    for (const Prompt& prompt : m_prompts)
        order.append(&prompt);
    std::stable_sort(order.begin(), order.end(),
                     [](const Prompt* a, const Prompt* b) { return a->updatedAt > b->updatedAt; });

    std::unique_ptr<StoredVersionStream> storedVersions;
    if (!m_storeLocation.isEmpty()) {
        QList<qint64> rows;
        rows.reserve(order.size());
        for (const Prompt* prompt : std::as_const(order))
            rows.append(prompt->versions >= 0 ? 0 : prompt->row);
        auto opened = StoredVersionStream::open(m_storeLocation, rows);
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
    for (qsizetype index = 0; index < order.size() && !writer.error(); ++index) {
        // Returning before the commit leaves the QSaveFile uncommitted, so the target file is not
        // replaced.
        if (cancelled)
            return QStringLiteral("The export was cancelled.");
        const Prompt& prompt = *order.at(index);
        ExportedPrompt exported = this->exported(prompt);
        // This is only reached when there is a store: takePrompts copies versions for every prompt
        // when the store location is empty, so storedVersions is set here.
        if (prompt.versions < 0) {
            if (auto error = storedVersions->versionsOf(index, versions))
                return error->description;
            exported.versions.reserve(versions.size());
            // The fields are moved out of the reused list, which is passed to versionsOf again for
            // the next prompt.
            for (PromptVersionFields& version : versions)
                exported.versions.append({version.id, version.promptId, std::move(version.title),
                                          std::move(version.body), std::move(version.tagNames),
                                          std::move(version.tagColors), version.createdAt});
        }
        writer.writePrompt(exported);
    }
    // The tags and the format version come after all the prompts. A writer error that ended the
    // loop early is returned just below.
    writer.finish(m_tags, QString::fromLatin1(ExportedData::currentVersion));
    if (writer.error())
        return *writer.error();
    return commitSaveFile(file);
}
