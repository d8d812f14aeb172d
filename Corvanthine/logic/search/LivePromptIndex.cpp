#include "logic/search/LivePromptIndex.h"

#include "logic/prompts/Prompt.h"
#include "logic/search/PromptOrdering.h"
#include "logic/search/PromptSearch.h"
#include "logic/store/ModelContext.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// A background slice indexes prompts in batches of this many until its time is up: small, as a
// batch of long prompts on a busy machine takes a while.
constexpr int sliceBatch = 25;
// A slice plans its work to end this much ahead of its limit: the event loop's own work around it
// and a batch slower than the ones before take the rest.
constexpr qint64 plannedSliceNanoseconds = LivePromptIndex::sliceNanoseconds - 2'000'000;
// More threads than this gain little: the scans wait on memory more than on the processor.
constexpr int maximumSearchThreads = 8;
// The warm-up's text: two common letters, which most prompts contain, so every part is scanned.
const QString warmUpText = QStringLiteral("er");

} // namespace

LivePromptIndex::LivePromptIndex(ModelContext& context, QObject* parent)
    : QObject(parent)
    , m_context(&context) {
    m_searchThreads.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, maximumSearchThreads));
    // Threads made once are kept: making them again would slow the first keystroke after a pause.
    m_searchThreads.setExpiryTimeout(-1);
    connect(&context, &ModelContext::changed, this, [this] {
        m_orderStale = true;
        m_indexStale = true;
        ++m_generation;
        // The scans stop for the change: the warm-up comes again once the index is ready.
        if (m_warmUp) {
            delete std::exchange(m_warmUp, nullptr);
            m_warmUpDone = false;
            Q_EMIT warmedUp();
        }
        Q_EMIT changed();
        if (m_background)
            prepareInBackground();
    });
}

LivePromptIndex::~LivePromptIndex() {
    delete std::exchange(m_warmUp, nullptr);
    stopScans();
}

ModelContext& LivePromptIndex::context() const {
    return *m_context;
}

void LivePromptIndex::refreshOrder() {
    if (!m_orderStale)
        return;
    m_orderStale = false;
    m_prompts = m_context ? orderedPrompts(fetchPromptsNewestFirst(*m_context)) : QList<PromptPtr>();
    // Pinned prompts come first in the prompt order.
    m_pinnedCount =
        std::find_if(m_prompts.cbegin(), m_prompts.cend(), [](const PromptPtr& p) { return !p->isPinned(); }) -
        m_prompts.cbegin();
    // Prompts indexed already are passed over quickly; a change of order leaves none out.
    m_prepared = 0;
}

const QList<PromptPtr>& LivePromptIndex::prompts() {
    refreshOrder();
    return m_prompts;
}

qsizetype LivePromptIndex::pinnedCount() {
    refreshOrder();
    return m_pinnedCount;
}

void LivePromptIndex::stopScans() {
    // Scans check the epoch between their parts, so they let go within one part.
    m_scanEpoch.fetch_add(1, std::memory_order_relaxed);
    m_searchThreads.waitForDone();
}

bool LivePromptIndex::isNearlyReady() {
    if (isReady())
        return true;
    refreshOrder();
    return m_prompts.size() - m_index.indexedCount() < catchUpAtOnce;
}

bool LivePromptIndex::prepare(int promptCount) {
    if (isReady())
        return true;
    refreshOrder();
    stopScans();
    if (m_prepared < m_prompts.size()) {
        const qsizetype count = std::max(promptCount, 1);
        m_index.prepare(m_prompts, m_prepared, count);
        m_prepared += count;
        // Taking over the order goes through the whole library once: not after a batch, so in
        // the background it has a slice of its own.
        return false;
    }
    // Every prompt is indexed: what is left is to take over the library's order.
    if (m_index.finishPrepared(m_prompts)) {
        m_indexStale = false;
        becameReady();
    }
    makeReady();
    return true;
}

void LivePromptIndex::makeReady() {
    if (isReady())
        return;
    refreshOrder();
    stopScans();
    m_index.update(m_prompts);
    m_prepared = m_prompts.size();
    m_indexStale = false;
    becameReady();
}

void LivePromptIndex::becameReady() {
    Q_EMIT ready();
    // A small library is searched on the lists' own thread.
    if (m_warmUpDone || !isReady() || m_prompts.size() < PromptSearch::defaultParallelFrom)
        return;
    m_warmUpDone = true;
    m_warmUp = new PromptSearch(*this, this);
    m_warmUp->setParallelFrom(0);
    m_warmUp->setOwnThreadShare(std::chrono::microseconds(0));
    connect(m_warmUp, &PromptSearch::finished, this, &LivePromptIndex::endWarmUp);
    // Behind the lists' searches that waited for the index (queued on ready()): they go first.
    QTimer::singleShot(0, m_warmUp, [this] { startWarmUp(); });
}

void LivePromptIndex::startWarmUp() {
    if (!m_warmUp || m_warmUp->isSearching())
        return;
    if (!isReady()) {
        endWarmUp();
        return;
    }
    startEverySearchThread();
    m_warmUp->search(warmUpText);
}

void LivePromptIndex::startEverySearchThread() {
    if (std::exchange(m_searchThreadsStarted, true))
        return;
    // The pool makes a thread when a task finds none free, on the thread that hands the task over:
    // a search would pay for it on a keystroke. Each of these tasks keeps its thread until all of
    // them have one (or a while has passed), so the pool makes them all now.
    struct Arrivals {
        std::mutex mutex;
        std::condition_variable allThere;
        int count = 0;
    };
    const int threadCount = m_searchThreads.maxThreadCount();
    auto arrivals = std::make_shared<Arrivals>();
    for (int thread = 0; thread < threadCount; ++thread) {
        m_searchThreads.start([arrivals, threadCount] {
            std::unique_lock lock(arrivals->mutex);
            if (++arrivals->count == threadCount)
                arrivals->allThere.notify_all();
            arrivals->allThere.wait_for(lock, std::chrono::milliseconds(100),
                                        [&] { return arrivals->count == threadCount; });
        });
    }
}

void LivePromptIndex::searchStarting(const PromptSearch& search) {
    if (!m_warmUp || &search == m_warmUp)
        return;
    // Deleting the search drops its parts: its threads let go within the part they scan.
    delete std::exchange(m_warmUp, nullptr);
    Q_EMIT warmedUp();
}

void LivePromptIndex::endWarmUp() {
    if (!m_warmUp)
        return;
    // Called from the search's own signal, so it is deleted once that returns.
    std::exchange(m_warmUp, nullptr)->deleteLater();
    Q_EMIT warmedUp();
}

void LivePromptIndex::prepareInBackground() {
    m_background = true;
    if (m_preparing || isReady())
        return;
    m_preparing = true;
    QTimer::singleShot(0, this, &LivePromptIndex::prepareSlice);
}

void LivePromptIndex::prepareSlice() {
    QElapsedTimer slice;
    slice.start();
    // The index's room first, in slices of its own: writing its pages for the first time is
    // what made the first batches, and every 32,768th prompt, slow.
    refreshOrder();
    if (!isReady()) {
        stopScans();
        if (!m_index.makeRoom(m_prompts.size(), plannedSliceNanoseconds)) {
            QTimer::singleShot(0, this, &LivePromptIndex::prepareSlice);
            return;
        }
    }
    bool done = false;
    // Another batch only when it fits in the slice, reckoning it as long as the longest so far.
    qint64 longestBatch = 0;
    qint64 elapsed = slice.nsecsElapsed();
    do {
        done = prepare(sliceBatch);
        const qint64 now = slice.nsecsElapsed();
        longestBatch = std::max(longestBatch, now - elapsed);
        elapsed = now;
        // Taking over the order once every prompt is indexed costs more than a batch: it waits
        // for a slice of its own.
    } while (!done && m_prepared < m_prompts.size() && elapsed + longestBatch < plannedSliceNanoseconds);
    if (done) {
        m_preparing = false;
        return;
    }
    QTimer::singleShot(0, this, &LivePromptIndex::prepareSlice);
}

const PromptSearchIndex& LivePromptIndex::index() {
    makeReady();
    return m_index;
}

QList<PromptPtr> LivePromptIndex::filter(const QString& searchText) {
    return index().filter(searchText);
}
