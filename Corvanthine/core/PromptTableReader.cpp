#include "PromptTableReader.h"

#include "PackedText.h"
#include "StoredRows.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

// The most parts worth reading at once: past this the file's pages, not the processors, set the pace.
constexpr int mostParts = 4;

// A bound on what a caller may ask for.
constexpr int mostRequestedParts = 64;

// As the store's own connection waits for a lock.
constexpr int busyTimeoutMs = 2000;

} // namespace

struct PromptTableReader::Part {
    qint64 firstRow = 0;
    qint64 lastRow = 0;
    QList<PromptPtr> prompts;
    std::optional<Failure> failure;
    std::atomic<bool>* stop = nullptr; // set by the first part that fails: the others stop reading
};

PromptTableReader::PromptTableReader(sqlite3* connection, QString filePath, BuildPrompt build)
    : m_connection(connection)
    , m_filePath(std::move(filePath))
    , m_build(build) {}

int PromptTableReader::partsFor(qint64 rows) {
    if (rows < smallestParted)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, mostParts);
}

std::optional<PromptTableReader::Failure> PromptTableReader::read(QList<PromptPtr>& prompts, int parts,
                                                                  const ReadAlongside& alongside) const {
    qint64 firstRow = 0, lastRow = -1;
    {
        StoredRows span(m_connection, "SELECT min(pk), max(pk) FROM prompt");
        if (span.next() && !span.isNull(0)) {
            firstRow = span.integer(0);
            lastRow = span.integer(1);
        }
        if (!span.error().isEmpty())
            return Failure{span.error(), span.code()};
    }
    const qint64 rows = lastRow - firstRow + 1;
    if (rows <= 0)
        return std::nullopt;
    if (parts <= 0)
        parts = partsFor(rows);
    parts = int(std::clamp<qint64>(parts, 1, std::min<qint64>(rows, mostRequestedParts)));

    std::atomic<bool> stop{false};
    std::vector<Part> split(parts);
    for (int index = 0; index < parts; ++index) {
        split[index].firstRow = firstRow + rows * index / parts;
        split[index].lastRow = firstRow + rows * (index + 1) / parts - 1;
        split[index].stop = &stop;
    }
    std::vector<std::thread> readers;
    readers.reserve(parts);
    for (int index = 1; index < parts; ++index)
        readers.emplace_back([this, &part = split[index]] {
            part.failure = onItsOwnConnection([&](sqlite3* connection) { return readPart(connection, part); });
            if (part.failure)
                part.stop->store(true);
        });
    std::optional<Failure> alongsideFailure;
    if (alongside && parts > 1)
        readers.emplace_back([&] { alongsideFailure = onItsOwnConnection(alongside); });
    split[0].failure = readPart(m_connection, split[0]);
    for (std::thread& reader : readers)
        reader.join();
    if (alongside && parts == 1 && !split[0].failure)
        alongsideFailure = alongside(m_connection);
    if (alongsideFailure)
        alongsideFailure->alongside = true;

    qsizetype total = 0;
    for (const Part& part : split) {
        if (part.failure)
            return part.failure;
        total += part.prompts.size();
    }
    if (alongsideFailure)
        return alongsideFailure;
    prompts.reserve(prompts.size() + total);
    for (Part& part : split)
        prompts.append(std::move(part.prompts));
    return std::nullopt;
}

std::optional<PromptTableReader::Failure> PromptTableReader::readPart(sqlite3* connection, Part& part) const {
    const QByteArray sql = QByteArrayLiteral("SELECT ") + columns +
                           QByteArrayLiteral(" FROM prompt WHERE pk BETWEEN ?1 AND ?2 ORDER BY pk");
    StoredRows rows(connection, sql.constData());
    rows.bind(1, part.firstRow);
    rows.bind(2, part.lastRow);
    // A part stopped early leaves the load failed by the part that stopped it.
    PackedTextWriter texts;
    while (!part.stop->load(std::memory_order_relaxed) && rows.next())
        part.prompts.append(m_build(rows, texts));
    if (rows.error().isEmpty())
        return std::nullopt;
    part.stop->store(true);
    return Failure{rows.error(), rows.code()};
}

std::optional<PromptTableReader::Failure>
PromptTableReader::onItsOwnConnection(const std::function<std::optional<Failure>(sqlite3*)>& read) const {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(m_filePath.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::optional<Failure> failure;
    if (opened != SQLITE_OK) {
        failure = Failure{connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                     : QString::fromUtf8(sqlite3_errstr(opened)),
                          opened};
    } else {
        sqlite3_busy_timeout(connection, busyTimeoutMs);
        // A scan in row order reads each page once: a small page cache does, and what a larger one
        // took would stay behind in the thread's heap among the records it built.
        sqlite3_exec(connection, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
        failure = read(connection);
    }
    sqlite3_close_v2(connection);
    return failure;
}
