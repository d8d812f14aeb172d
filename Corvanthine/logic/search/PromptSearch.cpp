#include "logic/search/PromptSearch.h"

#include "logic/search/LivePromptIndex.h"
#include "logic/search/PromptOrdering.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// A part is a run of positions that one thread scans at a time: large enough that taking one costs
// nothing next to scanning it, small enough that a dropped search lets go of its threads soon and
// that threads slowed down by other programs leave their share to the others.
constexpr qsizetype minimumPartSize = 512;
constexpr qsizetype partsPerThread = 4;

// Each thread that joins a search wakes up to this many more: waking a thread costs its waker tens
// of microseconds or more, so the event loop's thread wakes only a few and the rest fan out from
// there. It wakes one per this many positions (at least one): a long scan wants every thread soon.
constexpr int wokenByEach = 2;
constexpr qsizetype positionsPerFirstWoken = 16384;

// Lets a spinning thread's sibling on the same core run.
void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

// One search split into parts. The parts are taken in turn by whichever thread is free, each
// writes its own list, and they are joined in order once the last part is done: by the owner's
// thread while it is still there to do it (see ownerWork), otherwise by the thread that completed
// the last part, which then hands the result to the owner's event loop.
struct PromptSearch::Run : std::enable_shared_from_this<Run> {
    using Clock = std::chrono::steady_clock;

    const PromptSearchIndex* index = nullptr;
    PromptSearchIndex::Search search;
    QString query;
    quint64 generation = 0;
    const std::atomic<quint64>* scanEpoch = nullptr;
    quint64 startEpoch = 0;
    std::atomic<bool> dropped = false;

    QThreadPool* threads = nullptr;
    std::atomic<int> helpersToWake = 0;

    qsizetype partSize = 1;
    qsizetype partCount = 0;
    std::atomic<qsizetype> nextPart = 0;
    std::atomic<qsizetype> partsLeft = 0;
    std::unique_ptr<std::atomic<bool>[]> partDone; // a part's list is in: a later scan of it is dropped
    std::vector<PromptSearchIndex::Result> parts;
    PromptSearchIndex::Result merged;

    // Who joins: the owner's thread, unless it has left by the time the last part is done.
    static constexpr int lastPartDone = 1, ownerLeft = 2;
    std::atomic<int> handOver = 0;

    std::mutex mutex;
    std::condition_variable completed;
    bool complete = false;         // guarded by mutex
    PromptSearch* owner = nullptr; // guarded by mutex; null once the owner has let go of the run

    void setUp(qsizetype size, qsizetype threadCount) {
        partSize =
            std::max(minimumPartSize, (size + threadCount * partsPerThread - 1) / (threadCount * partsPerThread));
        partCount = (size + partSize - 1) / partSize;
        parts.resize(size_t(partCount));
        partDone = std::make_unique<std::atomic<bool>[]>(size_t(partCount));
        partsLeft.store(partCount, std::memory_order_relaxed);
    }

    bool stopped() const {
        return dropped.load(std::memory_order_relaxed) || scanEpoch->load(std::memory_order_relaxed) != startEpoch;
    }

    bool hasPartsToTake() const { return nextPart.load(std::memory_order_relaxed) < partCount; }

    void wakeHelpers(int count) {
        for (int woken = 0; woken < count && hasPartsToTake() && !stopped(); ++woken) {
            if (helpersToWake.fetch_sub(1, std::memory_order_relaxed) <= 0)
                return;
            threads->start([run = shared_from_this()] {
                run->wakeHelpers(wokenByEach);
                run->helperWork();
            });
        }
    }

    // Scans one part; true when its list was the last one in.
    bool scanPart(qsizetype part) {
        const qsizetype from = part * partSize;
        const qsizetype to = std::min(from + partSize, search.size());
        // Filled here and moved in once: lists side by side, written by several threads at once,
        // would share their cache lines. Room for every position at once: growing the lists as
        // they fill costs more than the scan.
        PromptSearchIndex::Result found;
        found.positions.reserve(to - from);
        found.offsets.reserve(to - from);
        index->scan(search, from, to, found);
        if (partDone[size_t(part)].exchange(true, std::memory_order_relaxed))
            return false; // another thread scanned it first
        parts[size_t(part)] = std::move(found);
        // The last list in sees every other one (each was written before its count).
        return partsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }

    void helperWork() {
        while (!stopped()) {
            const qsizetype part = nextPart.fetch_add(1, std::memory_order_relaxed);
            if (part >= partCount)
                return;
            if (scanPart(part)) {
                if (handOver.fetch_or(lastPartDone, std::memory_order_acq_rel) & ownerLeft)
                    join(true);
                return;
            }
        }
    }

    // The owner's share: parts not yet taken, then parts that other threads are still scanning
    // (the first list in counts), then a short spin for the last ones; until `until` at most.
    // True when the parts are joined, for the owner to deliver. Otherwise the owner leaves (or had
    // left at an earlier call), and the thread that completes the last part joins them and hands
    // the result over.
    bool ownerWork(std::optional<Clock::time_point> until) {
        const bool ownerHere = !(handOver.load(std::memory_order_acquire) & ownerLeft);
        const auto timeLeft = [&] { return !until || Clock::now() < *until; };
        const auto joinHere = [&] {
            handOver.fetch_or(lastPartDone, std::memory_order_acq_rel);
            join(false);
            return true;
        };
        for (qsizetype part; timeLeft() && !stopped() && (part = nextPart.fetch_add(1)) < partCount;) {
            if (scanPart(part))
                return joinHere();
        }
        for (qsizetype part = 0; part < partCount && timeLeft() && !stopped(); ++part) {
            if (!partDone[size_t(part)].load(std::memory_order_relaxed) && scanPart(part))
                return joinHere();
        }
        while (timeLeft() && !stopped()) {
            if (handOver.load(std::memory_order_acquire) & lastPartDone) {
                if (!ownerHere) {
                    // The thread that completed the last part saw the owner gone, and joins them.
                    std::unique_lock lock(mutex);
                    completed.wait(lock, [&] { return complete; });
                    return true;
                }
                join(false);
                return true;
            }
            spinPause();
        }
        if (ownerHere && (handOver.fetch_or(ownerLeft, std::memory_order_acq_rel) & lastPartDone)) {
            join(false);
            return true;
        }
        return false;
    }

    void join(bool handToOwner) {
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
        if (owner && handToOwner) {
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
    run->setUp(size, std::max(threads.maxThreadCount(), 1));
    run->scanEpoch = &m_library.scanEpoch();
    run->startEpoch = run->scanEpoch->load(std::memory_order_relaxed);
    run->owner = this;
    run->threads = &threads;
    // When the caller waits, its own thread scans too.
    run->helpersToWake.store(int(std::min<qsizetype>(threads.maxThreadCount(), run->partCount) - (now ? 1 : 0)),
                             std::memory_order_relaxed);
    m_run = run;
    if (now) {
        finish();
        return;
    }
    // This thread scans too while the helpers wake, for a little while: a small search is over
    // before most of them are up, and its result is delivered here without a hand-over.
    run->wakeHelpers(int(std::min<qsizetype>(size / positionsPerFirstWoken + 1, threads.maxThreadCount())));
    if (run->ownerWork(Run::Clock::now() + m_ownThreadShare))
        deliver(run);
}

void PromptSearch::finish() {
    if (m_waitingForIndex) {
        start(true);
        return;
    }
    if (!m_run)
        return;
    const std::shared_ptr<Run> run = m_run;
    run->wakeHelpers(1);
    if (run->ownerWork(std::nullopt))
        deliver(run);
    else
        m_run.reset(); // stopped for a change of the index, which brings a new search of its own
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
