#include "PromptSearch.h"

#include "LivePromptIndex.h"
#include "PromptOrdering.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

// A part is a run of positions that one thread scans at a time: large enough that taking one costs
// nothing next to scanning it, small enough that a dropped search lets go of its threads soon and
// that threads slowed down by other programs leave their share to the others.
constexpr qsizetype minimumPartSize = 512;
constexpr qsizetype partsPerThread = 4;

} // namespace

// One search split into parts. The parts are taken in turn by whichever thread is free, each
// writes its own list, and the thread that completes the last part joins them in order.
struct PromptSearch::Run : std::enable_shared_from_this<Run> {
    const PromptSearchIndex* index = nullptr;
    PromptSearchIndex::Search search;
    QString query;
    quint64 generation = 0;
    const std::atomic<quint64>* scanEpoch = nullptr;
    quint64 startEpoch = 0;
    std::atomic<bool> dropped = false;

    qsizetype partSize = 1;
    qsizetype partCount = 0;
    std::atomic<qsizetype> nextPart = 0;
    std::atomic<qsizetype> partsLeft = 0;
    std::vector<PromptSearchIndex::Result> parts;
    PromptSearchIndex::Result merged;

    std::mutex mutex;
    std::condition_variable completed;
    bool complete = false;         // guarded by mutex
    PromptSearch* owner = nullptr; // guarded by mutex; null once the owner has let go of the run

    bool stopped() const {
        return dropped.load(std::memory_order_relaxed) || scanEpoch->load(std::memory_order_relaxed) != startEpoch;
    }

    void work() {
        while (!stopped()) {
            const qsizetype part = nextPart.fetch_add(1, std::memory_order_relaxed);
            if (part >= partCount)
                return;
            const qsizetype from = part * partSize;
            // Filled here and moved in once: lists side by side, written by several threads at
            // once, would share their cache lines.
            PromptSearchIndex::Result found;
            index->scan(search, from, std::min(from + partSize, search.size()), found);
            parts[size_t(part)] = std::move(found);
            // The last part done sees every other part's list (each was written before its count).
            if (partsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                join();
                return;
            }
        }
    }

    void join() {
        qsizetype total = 0;
        for (const PromptSearchIndex::Result& part : parts)
            total += part.positions.size();
        merged.query = query;
        merged.positions.reserve(total);
        merged.offsets.reserve(total);
        for (const PromptSearchIndex::Result& part : parts) {
            merged.positions.append(part.positions);
            merged.offsets.append(part.offsets);
        }
        parts.clear();

        std::lock_guard lock(mutex);
        complete = true;
        if (owner) {
            QMetaObject::invokeMethod(
                owner, [owner = owner, run = shared_from_this()] { owner->deliver(run); }, Qt::QueuedConnection);
        }
        completed.notify_all();
    }
};

PromptSearch::PromptSearch(LivePromptIndex& library, QObject* parent)
    : QObject(parent)
    , m_library(library) {
    // Queued: the index may become ready in the middle of another list's search.
    connect(&library, &LivePromptIndex::ready, this, &PromptSearch::indexReady, Qt::QueuedConnection);
}

PromptSearch::~PromptSearch() {
    stopRun();
}

void PromptSearch::search(const QString& searchText) {
    m_query = promptSearchQuery(searchText);
    start(false);
}

void PromptSearch::searchNow(const QString& searchText) {
    m_query = promptSearchQuery(searchText);
    start(true);
}

void PromptSearch::stopRun() {
    m_waitingForIndex = false;
    if (!m_run)
        return;
    m_run->dropped.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(m_run->mutex);
        m_run->owner = nullptr;
    }
    m_run.reset();
}

void PromptSearch::start(bool now) {
    stopRun();
    if (m_query.isEmpty()) {
        m_result = {};
        m_result.positions.resize(m_library.prompts().size());
        std::iota(m_result.positions.begin(), m_result.positions.end(), 0);
        m_resultGeneration = m_library.generation();
        Q_EMIT finished();
        return;
    }
    if (!now && !m_library.isNearlyReady()) {
        // While the index is being built the list keeps what it shows; the search follows.
        m_waitingForIndex = true;
        m_library.prepareInBackground();
        return;
    }

    const PromptSearchIndex& index = m_library.index();
    const quint64 generation = m_library.generation();
    // Every match of the new text contains the text of the last result, so is one of its matches.
    auto run = std::make_shared<Run>();
    run->index = &index;
    run->search = index.prepareSearch(m_query, m_resultGeneration == generation ? &m_result : nullptr);
    run->query = m_query;
    run->generation = generation;
    const qsizetype size = run->search.size();
    // Nothing to scan (a narrowed search whose earlier one found nothing) has no parts to finish it.
    if (size == 0 || size < m_parallelFrom || run->search.isQuick()) {
        index.scan(run->search, 0, size, run->merged);
        m_run = run;
        deliver(run);
        return;
    }

    m_library.searchStarting(*this);
    QThreadPool& threads = m_library.searchThreads();
    const qsizetype threadCount = std::max(threads.maxThreadCount(), 1);
    run->partSize =
        std::max(minimumPartSize, (size + threadCount * partsPerThread - 1) / (threadCount * partsPerThread));
    run->partCount = (size + run->partSize - 1) / run->partSize;
    run->parts.resize(size_t(run->partCount));
    run->partsLeft.store(run->partCount, std::memory_order_relaxed);
    run->scanEpoch = &m_library.scanEpoch();
    run->startEpoch = run->scanEpoch->load(std::memory_order_relaxed);
    run->owner = this;
    m_run = run;
    // When the caller waits, its own thread scans too.
    const qsizetype helpers = std::min(threadCount, run->partCount) - (now ? 1 : 0);
    for (qsizetype i = 0; i < helpers; ++i)
        threads.start([run] { run->work(); });
    if (now)
        finish();
}

void PromptSearch::finish() {
    if (m_waitingForIndex) {
        start(true);
        return;
    }
    if (!m_run)
        return;
    const std::shared_ptr<Run> run = m_run;
    run->work();
    {
        std::unique_lock lock(run->mutex);
        run->completed.wait(lock, [&] { return run->complete; });
    }
    deliver(run);
}

void PromptSearch::deliver(const std::shared_ptr<Run>& run) {
    // A run dropped for a newer text, or delivered already by finish().
    if (run != m_run)
        return;
    m_run.reset();
    // The records changed meanwhile: the positions are of a list that is gone, and the change
    // brings a new search of its own.
    if (run->generation != m_library.generation())
        return;
    m_result = std::move(run->merged);
    m_result.query = run->query;
    m_resultGeneration = run->generation;
    Q_EMIT finished();
}

void PromptSearch::indexReady() {
    if (!m_waitingForIndex)
        return;
    m_waitingForIndex = false;
    start(false);
}
