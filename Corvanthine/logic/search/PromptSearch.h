#pragma once

#include "logic/search/PromptSearchIndex.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class LivePromptIndex;

// One list's search over the shared index: the positions in the prompt order of the prompts that
// match the text typed. A search over many prompts is split into parts that the index's threads
// scan at once; the calling thread takes parts too for a moment, then the event loop goes on while
// the threads finish, and a newer text drops a search still running. When the new text contains
// the text of the last result (typing on), only that result's prompts are scanned. Positions are
// always exactly those of promptMatchesSearch.
class PromptSearch : public QObject {
    Q_OBJECT

public:
    // Searches over fewer positions than this run at once, on the calling thread: handing them to
    // other threads would cost more than it saves.
    static constexpr qsizetype defaultParallelFrom = 4096;

    explicit PromptSearch(LivePromptIndex& library, QObject* parent = nullptr);
    ~PromptSearch() override;

    // Searches for the text as typed. Quick searches, and those the calling thread sees done within
    // its share, finish before this returns; the others run on the search threads (waiting first
    // for the index while it is being built), and finished() tells when positions() are those of
    // this text.
    void search(const QString& searchText);
    // Searches for the text in the library as it is now, and returns with its positions: the index
    // catches up at once if it must. For a change of the records, which moves every position.
    void searchNow(const QString& searchText);
    // Waits for the search under way, if any, and delivers it (finished() is emitted first).
    void finish();
    bool isSearching() const { return bool(m_run) || m_waitingForIndex; }

    // The positions in the library's prompts() of the last finished search, in order.
    const QList<int>& positions() const { return m_result.positions; }

    // Searches over fewer positions than this run on the calling thread (0: every one in parts).
    void setParallelFrom(qsizetype positionCount) { m_parallelFrom = positionCount; }
    // How long the calling thread scans parts of a search alongside the search threads, and waits
    // for them, before it leaves the rest to them (0: it leaves all to them at once).
    static constexpr std::chrono::microseconds defaultOwnThreadShare{1000};
    void setOwnThreadShare(std::chrono::microseconds share) { m_ownThreadShare = share; }

Q_SIGNALS:
    // positions() are those of the latest text given.
    void finished();

private:
    struct Run;
    friend struct Run;

    void start(bool now);
    void deliver(const std::shared_ptr<Run>& run);
    void stopRun();
    void indexReady();

    LivePromptIndex& m_library;
    QString m_query; // of the latest search asked for
    bool m_waitingForIndex = false;
    std::shared_ptr<Run> m_run;
    // The last finished search, and the library generation it is of (to narrow the next one).
    PromptSearchIndex::Result m_result;
    quint64 m_resultGeneration = 0;
    qsizetype m_parallelFrom = defaultParallelFrom;
    std::chrono::microseconds m_ownThreadShare = defaultOwnThreadShare;
};
