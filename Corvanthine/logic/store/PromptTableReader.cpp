#include "logic/store/PromptTableReader.h"

#include "logic/store/PackedText.h"
#include "logic/store/StoredRows.h"

#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

// The most readers worth running at once, and the rows that make another one worth its connection.
constexpr int mostReaders = 8;
constexpr qint64 rowsPerReader = 2500;

// A bound on what a caller may ask for.
constexpr int mostRequestedReaders = 64;

// Ranges per reader: small enough that a reader held up by the system leaves its share to the others.
constexpr int rangesPerReader = 8;

// As the store's own connection waits for a lock.
constexpr int busyTimeoutMs = 2000;

} // namespace

struct PromptTableReader::Range {
    qint64 firstRow = 0;
    qint64 lastRow = 0;
    QList<PromptPtr> prompts;
};

// Hands out the ranges in row order, each to one reader; once any range fails, hands out no more.
class PromptTableReader::RangeQueue {
public:
    // Splits the keys firstRow...lastRow into `count` ranges (no more than there are keys) of
    // nearly equal width. The keys may span the whole 64-bit range, so the width is counted
    // unsigned and never multiplied out: range `index` begins floor(index * keys / count) keys in.
    RangeQueue(qint64 firstRow, qint64 lastRow, int count)
        : m_ranges(size_t(count)) {
        const quint64 keysLessOne = quint64(lastRow) - quint64(firstRow);
        const quint64 share = keysLessOne / quint64(count);
        const quint64 rest = keysLessOne % quint64(count) + 1;
        const auto key = [&](int index) {
            return qint64(quint64(firstRow) + quint64(index) * share + quint64(index) * rest / quint64(count));
        };
        for (int index = 0; index < count; ++index) {
            m_ranges[size_t(index)].firstRow = key(index);
            m_ranges[size_t(index)].lastRow = index + 1 < count ? key(index + 1) - 1 : lastRow;
        }
    }

    Range* take() {
        if (hasFailed())
            return nullptr;
        const size_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        return index < m_ranges.size() ? &m_ranges[index] : nullptr;
    }

    bool hasFailed() const { return m_failed.load(std::memory_order_relaxed); }
    // Keeps the failure met first in row order, as one pass would report it; a failure outside
    // every range (`range` null) counts after them.
    void fail(const Range* range, Failure failure) {
        std::lock_guard lock(m_failureLock);
        m_failed.store(true, std::memory_order_relaxed);
        const auto rank = [this](const Range* of) { return of ? size_t(of - m_ranges.data()) : m_ranges.size(); };
        if (!m_failure || rank(range) < rank(m_failedRange)) {
            m_failure = std::move(failure);
            m_failedRange = range;
        }
    }

    const std::optional<Failure>& failure() const { return m_failure; }
    std::vector<Range>& ranges() { return m_ranges; }

private:
    std::vector<Range> m_ranges;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_failureLock;
    std::optional<Failure> m_failure;
    const Range* m_failedRange = nullptr;
};

PromptTableReader::PromptTableReader(sqlite3* connection, QString location, BuildPrompt build)
    : m_connection(connection)
    , m_location(std::move(location))
    , m_build(std::move(build)) {}

int PromptTableReader::readersFor(qint64 rows) {
    const int machine = std::clamp(QThread::idealThreadCount(), 1, mostReaders);
    return int(std::clamp<qint64>(rows / rowsPerReader, 1, machine));
}

std::optional<PromptTableReader::Failure> PromptTableReader::read(QList<PromptPtr>& prompts, int readers) const {
    qint64 firstRow = 0, lastRow = 0;
    {
        // Each bound on its own: SQLite finds a lone min() or max() at an end of the key, but
        // reads the whole table for the two in one select.
        StoredRows span(m_connection, "SELECT (SELECT min(pk) FROM prompt), (SELECT max(pk) FROM prompt)");
        const bool hasRows = span.next() && !span.isNull(0);
        if (!span.error().isEmpty())
            return Failure{span.error(), span.code()};
        if (!hasRows)
            return std::nullopt;
        firstRow = span.integer(0);
        lastRow = span.integer(1);
    }
    // The keys between the two, as many as a qint64 holds (a table may use the whole key range).
    const quint64 keysLessOne = quint64(lastRow) - quint64(firstRow);
    const qint64 keys = keysLessOne < quint64(std::numeric_limits<qint64>::max()) ? qint64(keysLessOne + 1)
                                                                                  : std::numeric_limits<qint64>::max();
    if (readers <= 0)
        readers = readersFor(keys);
    readers = int(std::clamp<qint64>(readers, 1, std::min<qint64>(keys, mostRequestedReaders)));
    const int rangeCount = readers == 1 ? 1 : int(std::min<qint64>(keys, qint64(readers) * rangesPerReader));

    RangeQueue queue(firstRow, lastRow, rangeCount);
    std::vector<std::thread> others;
    others.reserve(size_t(readers - 1));
    for (int index = 1; index < readers; ++index)
        others.emplace_back([this, &queue] {
            if (auto failure = onItsOwnConnection([&](sqlite3* connection) { readRanges(connection, queue); }))
                queue.fail(nullptr, std::move(*failure));
        });
    readRanges(m_connection, queue);
    for (std::thread& reader : others)
        reader.join();
    if (queue.failure())
        return queue.failure();

    qsizetype total = 0;
    for (const Range& range : queue.ranges())
        total += range.prompts.size();
    prompts.reserve(prompts.size() + total);
    for (Range& range : queue.ranges())
        prompts.append(std::move(range.prompts));
    return std::nullopt;
}

void PromptTableReader::readRanges(sqlite3* connection, RangeQueue& queue) const {
    const QByteArray sql = QByteArrayLiteral("SELECT ") + columns +
                           QByteArrayLiteral(" FROM prompt WHERE pk BETWEEN ?1 AND ?2 ORDER BY pk");
    StoredRows rows(connection, sql.constData());
    StoredRows tagRows(connection, "SELECT prompt, tag FROM prompt_tag WHERE prompt BETWEEN ?1 AND ?2 "
                                   "ORDER BY prompt, position");
    PackedTextWriter texts;
    QVarLengthArray<qint64, 16> tagsOfPrompt;
    while (Range* range = queue.take()) {
        rows.restart();
        tagRows.restart();
        for (StoredRows* statement : {&rows, &tagRows}) {
            statement->bind(1, range->firstRow);
            statement->bind(2, range->lastRow);
        }
        // Both in row order: the tag rows of each prompt are taken by walking the two together.
        bool tagRowsLeft = tagRows.next();
        while (!queue.hasFailed() && rows.next()) {
            const qint64 row = rows.integer(0);
            tagsOfPrompt.clear();
            for (; tagRowsLeft && tagRows.integer(0) <= row; tagRowsLeft = tagRows.next()) {
                if (tagRows.integer(0) == row)
                    tagsOfPrompt.append(tagRows.integer(1));
            }
            range->prompts.append(
                m_build(rows, std::span(tagsOfPrompt.constData(), size_t(tagsOfPrompt.size())), texts));
        }
        if (!rows.error().isEmpty() || !tagRows.error().isEmpty()) {
            const bool inTagRows = rows.error().isEmpty();
            const StoredRows& failed = inTagRows ? tagRows : rows;
            queue.fail(range, Failure{failed.error(), failed.code(), inTagRows});
            return;
        }
    }
}

std::optional<PromptTableReader::Failure>
PromptTableReader::onItsOwnConnection(const std::function<void(sqlite3*)>& read) const {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(m_location.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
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
        read(connection);
    }
    sqlite3_close_v2(connection);
    return failure;
}
