#pragma once

#include "logic/search/PromptSearchIndex.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>

class ModelContext;
class PromptSearch;

// The library's prompts in the prompt order and the one search index over them that every list of
// the application shares, kept in step with the model context. A change of the records reorders
// the prompts at the next use and leaves the index behind; the index catches up a slice at a time
// on the event loop (prepareInBackground), or at once when a search cannot wait. The searches
// themselves (PromptSearch) scan it on a small pool of threads that it owns.
class LivePromptIndex : public QObject {
    Q_OBJECT

public:
    // No slice of the background preparation holds the event loop longer than this.
    static constexpr qint64 sliceNanoseconds = 8'000'000;
    // Fewer prompts than this left to index are indexed at once when a search needs them.
    static constexpr qsizetype catchUpAtOnce = 2000;

    explicit LivePromptIndex(ModelContext& context, QObject* parent = nullptr);
    ~LivePromptIndex() override;

    ModelContext& context() const;

    // All prompts in the prompt order; the first pinnedCount() of them are the pinned ones.
    const QList<PromptPtr>& prompts();
    qsizetype pinnedCount();
    // Changes whenever the records change: positions found in prompts() are valid for the
    // generation they were found in.
    quint64 generation() const { return m_generation; }

    // Every prompt of prompts() is indexed with its present texts.
    bool isReady() const { return !m_orderStale && !m_indexStale; }
    // So little is left to index that making the index ready now holds the event loop briefly.
    bool isNearlyReady();
    // Indexes about `promptCount` more prompts, or, once every prompt is indexed, takes over the
    // library's order; true once ready.
    bool prepare(int promptCount);
    // Prepares the index in slices on the event loop until it is ready, and again after every
    // change from then on.
    void prepareInBackground();
    // The index, made ready first (at once) when it is behind.
    const PromptSearchIndex& index();
    // The prompts matching the search text as typed, in the prompt order, found at once.
    QList<PromptPtr> filter(const QString& searchText);

    // The threads that scan searches over the index.
    QThreadPool& searchThreads() { return m_searchThreads; }
    // Counts the times the index let go of its scans: a scan started in another epoch stops.
    const std::atomic<quint64>& scanEpoch() const { return m_scanEpoch; }

    // A search of a list is about to scan: a warm-up search still waiting or running gives way.
    void searchStarting(const PromptSearch& search);
    // A warm-up search is waiting or running.
    bool isWarmingUp() const { return m_warmUp != nullptr; }

Q_SIGNALS:
    // The records changed: prompts() and the index reflect the change from now on.
    void changed();
    // The index has become ready.
    void ready();
    // The warm-up search after the first ready() has finished or given way.
    void warmedUp();

private:
    void refreshOrder();
    void makeReady();
    void stopScans();
    void prepareSlice();
    void becameReady();
    void startWarmUp();
    void startEverySearchThread();
    void endWarmUp();

    QPointer<ModelContext> m_context;
    QList<PromptPtr> m_prompts;
    qsizetype m_pinnedCount = 0;
    quint64 m_generation = 0;
    PromptSearchIndex m_index;
    bool m_orderStale = true;
    bool m_indexStale = true;
    qsizetype m_prepared = 0; // how many of the first prompts the index has prepared
    bool m_preparing = false;
    bool m_background = false;
    QThreadPool m_searchThreads;
    bool m_searchThreadsStarted = false;
    std::atomic<quint64> m_scanEpoch = 0;
    // The first search scanned on the pool's threads is several times slower than later ones, so
    // one search nobody waits for goes first, unless a list searches before it starts.
    bool m_warmUpDone = false;
    PromptSearch* m_warmUp = nullptr;
};
