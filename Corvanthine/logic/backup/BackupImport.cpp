#include "logic/backup/BackupImport.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreBatchWriter.h"

#include <QIODevice>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace {

QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

using Record = std::variant<ExportedTag, ExportedPrompt>;

// A body this long (in UTF-16 units) is kept by the allocator in a mapping of its own, freed at
// once by any thread.
constexpr qsizetype longBody = 1 << 20;

// The records read, handed from the thread that reads the file to the one that writes them: the two
// run side by side, and only a few records are held between them.
class RecordQueue : public BackupRecordSink {
public:
    static constexpr std::size_t capacity = 64;

    std::optional<QString> takeTag(ExportedTag&& tag) override { return push(std::move(tag)); }
    std::optional<QString> takePrompt(ExportedPrompt&& prompt) override { return push(std::move(prompt)); }

    // The next record; none once the reading has ended and every record is taken.
    std::optional<Record> pop() {
        std::unique_lock locked(m_lock);
        m_notEmpty.wait(locked, [this] { return !m_records.empty() || m_ended; });
        if (m_records.empty())
            return std::nullopt;
        Record record = std::move(m_records.front());
        m_records.pop_front();
        // The reader waits only on a full queue.
        if (m_records.size() == capacity - 1)
            m_notFull.notify_one();
        return record;
    }

    // A record written goes back to the reader, which frees it: memory is freed by the thread that
    // took it, which glibc's allocator does without contending for the reader's arena.
    void giveBack(Record&& record) {
        std::lock_guard locked(m_lock);
        m_spent.push_back(std::move(record));
    }

    // The reading has ended (the reader says so).
    void end() {
        std::lock_guard locked(m_lock);
        m_ended = true;
        m_notEmpty.notify_one();
    }

    // The writing stopped: the reader stops at its next record.
    void stop(const QString& reason) {
        std::lock_guard locked(m_lock);
        m_stop = reason;
        m_records.clear();
        m_notFull.notify_one();
    }

private:
    std::optional<QString> push(Record&& record) {
        std::vector<Record> spent; // freed here, once the lock is let go
        std::unique_lock locked(m_lock);
        m_notFull.wait(locked, [this] { return m_records.size() < capacity || m_stop; });
        spent.swap(m_spent);
        if (m_stop)
            return m_stop;
        m_records.push_back(std::move(record));
        // The writer waits only on an empty queue.
        if (m_records.size() == 1)
            m_notEmpty.notify_one();
        return std::nullopt;
    }

    std::mutex m_lock;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<Record> m_records;
    std::vector<Record> m_spent;
    bool m_ended = false;
    std::optional<QString> m_stop;
};

} // namespace

ImportLibrary ImportLibrary::of(const ModelContext& context) {
    ImportLibrary library;
    for (const TagPtr& tag : context.fetchTags())
        library.tags.append({tag->name(), tag, StoreBatchWriter::rowOf(*tag)});
    const QList<PromptPtr> prompts = context.fetchPrompts();
    library.titles.reserve(prompts.size());
    for (const PromptPtr& prompt : prompts)
        library.titles.append(prompt->title());
    return library;
}

BackupImport::BackupImport(ImportLibrary library, StoreBatchWriter& writer)
    : m_writer(writer) {
    // One pass over the library instead of one search per record of the file: the lookups stay true
    // as the import adds to them.
    for (ImportLibrary::LocalTag& local : library.tags) {
        MappedTag& first = m_tagsByName[canonical(local.name)]; // the first of a name is the one matched
        if (!first.tag)
            first = {std::move(local.tag), local.row};
    }
    m_titles.reserve(library.titles.size());
    for (const QString& title : std::as_const(library.titles))
        m_titles.insert(canonical(title));
}

std::optional<QString> BackupImport::read(QIODevice& file, const QString& fileName) {
    // The file is read and decoded on a thread of its own while this one writes what it has read.
    RecordQueue records;
    std::variant<BackupFileSummary, BackupReadError> read;
    std::thread reader([&] {
        read = readBackup(file, records, fileName);
        records.end();
    });
    std::optional<QString> stopped;
    while (std::optional<Record> record = records.pop()) {
        stopped = std::holds_alternative<ExportedTag>(*record) ? takeTag(std::get<ExportedTag>(*record))
                                                               : takePrompt(std::get<ExportedPrompt>(*record));
        records.giveBack(std::move(*record));
        if (stopped) {
            records.stop(*stopped);
            break;
        }
    }
    reader.join();
    if (stopped)
        return stopped;
    if (auto* error = std::get_if<BackupReadError>(&read))
        return error->description;
    m_summary = std::get<BackupFileSummary>(read);
    return linkTags();
}

std::optional<QString> BackupImport::takeTag(const ExportedTag& exported) {
    if (m_cancelled)
        return QStringLiteral("The import was cancelled.");
    MappedTag& local = m_tagsByName[canonical(exported.name)];
    if (!local.tag) {
        auto tag = std::make_shared<Tag>(exported.name, exported.colorHex);
        if (auto error = m_writer.insertTag(*tag))
            return error->description;
        local = {tag, StoreBatchWriter::rowOf(*tag)};
        m_createdTags.append(std::move(tag));
    }
    // A later tag of the file with the same identifier takes its place.
    m_tagMap.insert(exported.id, local);
    return std::nullopt;
}

std::optional<QString> BackupImport::takePrompt(ExportedPrompt& exported) {
    if (m_cancelled)
        return QStringLiteral("The import was cancelled.");
    const QString title = canonical(exported.title);
    if (m_titles.contains(title))
        return std::nullopt;
    m_titles.insert(title);

    auto prompt = std::make_shared<Prompt>(Prompt::FromStore{});
    prompt->setId(QUuid::createUuid());
    prompt->setTitle(exported.title);
    prompt->setCreatedAt(exported.createdAt);
    prompt->setUpdatedAt(exported.updatedAt);
    if (auto error = m_writer.insertPrompt(*prompt, exported.body))
        return error->description;
    const qint64 row = StoreBatchWriter::rowOf(*prompt);
    // Packed once written; a very long body is let go at once rather than held three times over.
    prompt->setBody(m_bodies.add(exported.body));
    if (exported.body.size() >= longBody)
        exported.body = QString();

    qint64 position = 0;
    for (const ExportedPromptVersion& exportedVersion : std::as_const(exported.versions)) {
        const PromptVersionFields version{QUuid::createUuid(),      prompt->id(),
                                          exportedVersion.title,    exportedVersion.body,
                                          exportedVersion.tagNames, exportedVersion.tagColors,
                                          exportedVersion.createdAt};
        if (auto error = m_writer.insertVersion(row, position++, version))
            return error->description;
        ++m_createdVersions;
    }
    m_links.append({prompt, std::move(exported.tagIds)});
    m_createdPrompts.append(std::move(prompt));
    return std::nullopt;
}

std::optional<QString> BackupImport::linkTags() {
    QList<TagPtr> tags;
    for (PendingLinks& links : m_links) {
        tags.clear();
        const qint64 promptRow = StoreBatchWriter::rowOf(*links.prompt);
        qint64 position = 0;
        for (const QUuid& id : std::as_const(links.tagIds)) {
            const auto mapped = m_tagMap.constFind(id);
            // An identifier no tag of the file has is passed over; a tag named twice is linked once.
            if (mapped == m_tagMap.constEnd() || tags.contains(mapped->tag))
                continue;
            tags.append(mapped->tag);
            // A tag the library has not saved yet is linked by its next save.
            if (mapped->row != 0) {
                if (auto error = m_writer.insertTagLink(promptRow, mapped->row, position++))
                    return error->description;
            }
        }
        links.prompt->setTags(tags);
        links.tagIds = {};
    }
    m_links.clear();
    ModelContext::linkNewTags(m_createdTags, m_createdPrompts);
    return std::nullopt;
}
