#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/search/PromptOrdering.h"
#include "logic/search/PromptSearch.h"
#include "logic/search/PromptSearchIndex.h"
#include "logic/store/ModelContext.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimeZone>
#include <memory>

namespace {

// Texts from a small alphabet, so random searches often hit: capitals, accents, a character
// outside the basic plane, white space, the joining character the index uses internally, the
// Kelvin sign (whose lowercase is an ASCII letter) and half of a surrogate pair.
QString randomText(QRandomGenerator& random, int maximumLength) {
    static const QStringList pieces =
        QStringList{"a", "b", "A", "B", "ab", " ", "é", "É", "🚀", "x", "k", "\x1F", "{{v}}", "\u212A"}
        << QString(QChar(0xD83D));
    QString text;
    for (int length = random.bounded(maximumLength + 1); length > 0; --length)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

// A library of random prompts in a context, as the lists see it.
struct RandomLibrary {
    QRandomGenerator random;
    ModelContext context;
    QList<TagPtr> tags;

    RandomLibrary(quint32 seed, int promptCount)
        : random(seed) {
        for (int i = 0; i < 6; ++i) {
            tags.append(std::make_shared<Tag>(randomText(random, 3), QStringLiteral("FF0000")));
            context.insert(tags.last());
        }
        for (int i = 0; i < promptCount; ++i)
            addPrompt();
        context.processPendingChanges();
    }

    void addPrompt() {
        QList<TagPtr> chosen;
        for (int t = random.bounded(4); t > 0; --t)
            chosen.append(tags.at(random.bounded(tags.size())));
        auto prompt = std::make_shared<Prompt>(randomText(random, 6), randomText(random, 40), chosen);
        prompt->setUpdatedAt(QDateTime::fromMSecsSinceEpoch(random.bounded(1000), QTimeZone::utc()));
        if (random.bounded(10) == 0)
            prompt->setPinned(true, QDateTime::fromMSecsSinceEpoch(random.bounded(1000), QTimeZone::utc()));
        context.insert(prompt);
    }

    // Edits, renamed tags, removals and additions.
    void change() {
        const QList<PromptPtr> prompts = context.fetchPrompts();
        for (int i = 0; i < 20; ++i) {
            prompts.at(random.bounded(prompts.size()))->setTitle(randomText(random, 6));
            prompts.at(random.bounded(prompts.size()))->setBody(randomText(random, 40));
            context.remove(prompts.at(random.bounded(prompts.size())));
            addPrompt();
        }
        tags.at(random.bounded(tags.size()))->setName(randomText(random, 3));
        context.processPendingChanges();
    }

    // What the plain rule finds, as positions in the ordered library.
    QList<int> expectedPositions(const QList<PromptPtr>& ordered, const QString& searchText) const {
        const QList<PromptPtr> expected = filteredPrompts(fetchPromptsNewestFirst(context), searchText);
        QList<int> positions;
        for (const PromptPtr& prompt : expected)
            positions.append(int(ordered.indexOf(prompt)));
        return positions;
    }
};

// Keeps every thread of a pool busy until it goes, so a search started meanwhile is surely still under
// way however the system schedules the threads.
class PoolHold {
public:
    explicit PoolHold(QThreadPool& pool)
        : m_threadCount(pool.maxThreadCount()) {
        // Shared with the tasks, which may still be leaving acquire() when the hold is gone.
        for (int thread = 0; thread < m_threadCount; ++thread) {
            pool.start([semaphores = m_semaphores] {
                semaphores->started.release();
                semaphores->release.acquire();
            });
        }
        m_semaphores->started.acquire(m_threadCount);
    }
    ~PoolHold() { m_semaphores->release.release(m_threadCount); }

private:
    struct Semaphores {
        QSemaphore started;
        QSemaphore release;
    };
    const int m_threadCount;
    std::shared_ptr<Semaphores> m_semaphores = std::make_shared<Semaphores>();
};

QStringList titles(const QList<PromptPtr>& list) {
    QStringList result;
    for (const PromptPtr& item : list)
        result.append(item->title());
    return result;
}

} // namespace

class TestPromptSearchIndex : public QObject {
    Q_OBJECT

    // Every search gives what the plain rule gives, over a library that keeps changing.
    static void verifySameAsPlainSearch(const PromptSearchIndex& index, const QList<PromptPtr>& ordered,
                                        QRandomGenerator& random) {
        QStringList searches = {"", " ", "a", "A", "ab", "b a", "é", "🚀", "x\x1F", "{{v}}", "aaaa"};
        for (int i = 0; i < 60; ++i)
            searches.append(randomText(random, 4));
        for (const QString& search : searches) {
            const QList<PromptPtr> expected = filteredPrompts(ordered, search);
            QVERIFY2(index.filter(search) == expected, qPrintable(search));
            const QList<int> positions = index.matchingPositions(search);
            QCOMPARE(positions.size(), expected.size());
            for (qsizetype i = 0; i < positions.size(); ++i)
                QCOMPARE(index.prompts().at(positions.at(i)), expected.at(i));
        }
    }

private Q_SLOTS:
    void sameResultsAsThePlainSearchThroughChanges() {
        QRandomGenerator random(7);
        QList<TagPtr> tags;
        for (int i = 0; i < 6; ++i)
            tags.append(std::make_shared<Tag>(randomText(random, 3), QStringLiteral("FF0000")));
        QList<PromptPtr> library;
        const auto newPrompt = [&] {
            QList<TagPtr> chosen;
            for (int t = random.bounded(4); t > 0; --t)
                chosen.append(tags.at(random.bounded(tags.size())));
            return std::make_shared<Prompt>(randomText(random, 6), randomText(random, 40), chosen);
        };
        for (int i = 0; i < 300; ++i)
            library.append(newPrompt());

        PromptSearchIndex index;
        for (int round = 0; round < 6; ++round) {
            const QList<PromptPtr> ordered = orderedPrompts(library);
            index.update(ordered);
            QCOMPARE(index.prompts(), ordered);
            verifySameAsPlainSearch(index, ordered, random);
            if (QTest::currentTestFailed())
                return;

            // Edits, renamed tags, removals and additions, and a new order.
            for (int i = 0; i < 20; ++i) {
                library.at(random.bounded(library.size()))->setTitle(randomText(random, 6));
                library.at(random.bounded(library.size()))->setBody(randomText(random, 40));
                library.at(random.bounded(library.size()))->setTags({tags.at(random.bounded(tags.size()))});
                library.removeAt(random.bounded(library.size()));
            }
            tags.at(random.bounded(tags.size()))->setName(randomText(random, 3));
            for (int i = 0; i < 25 + round * 20; ++i)
                library.insert(random.bounded(library.size() + 1), newPrompt());
            std::shuffle(library.begin(), library.end(), random);
        }
    }

    // Long texts fill several of the index's blocks (one is longer than a block), and most of them
    // removed leaves the rest packed anew: every search still gives what the plain rule gives.
    void textsFillingSeveralBlocksSearchAsThePlainRule() {
        QRandomGenerator random(11);
        QList<PromptPtr> library;
        for (int i = 0; i < 40; ++i) {
            QString body(150'000 + random.bounded(1000), QLatin1Char('x'));
            body.insert(random.bounded(body.size()), QStringLiteral("Needle%1").arg(i % 7));
            library.append(std::make_shared<Prompt>(QStringLiteral("long %1").arg(i), body));
        }
        library.append(std::make_shared<Prompt>(QStringLiteral("longer than a block"),
                                                QString(3'000'000, QLatin1Char('y')) + QStringLiteral("End")));
        PromptSearchIndex index;
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                library.remove(0, 35);
            const QList<PromptPtr> ordered = orderedPrompts(library);
            index.update(ordered);
            for (const char* search : {"needle3", "NEEDLE", "xneedle0x", "yend", "long 1", "block", "zzz"})
                QVERIFY2(index.filter(QString::fromLatin1(search)) ==
                             filteredPrompts(ordered, QString::fromLatin1(search)),
                         search);
        }
    }

    void preparedInSlicesThenUpdatedSearchesAsIfUpdatedAtOnce() {
        QRandomGenerator random(11);
        QList<PromptPtr> library;
        for (int i = 0; i < 200; ++i)
            library.append(std::make_shared<Prompt>(randomText(random, 6), randomText(random, 40)));
        PromptSearchIndex index;
        index.update(library.first(10));
        const QList<PromptPtr> before = index.prompts();
        // Slices, with edits of prompts already prepared and removals between them.
        for (qsizetype from = 0; from < library.size(); from += 37) {
            index.prepare(library, from, 37);
            QCOMPARE(index.prompts(), before);
            library.at(random.bounded(int(from + 1)))->setBody(randomText(random, 40));
            library.removeAt(random.bounded(library.size()));
        }
        const QList<PromptPtr> ordered = orderedPrompts(library);
        index.update(ordered);
        QCOMPARE(index.prompts(), ordered);
        verifySameAsPlainSearch(index, ordered, random);
    }

    // Typing on, deleting, and jumping to other texts, searched in parts (narrowed when the text
    // grows) and at once after every change of the records: always what the plain rule finds. The
    // parts are scanned by the search threads alone, or with the calling thread taking parts too
    // (also those the threads are still scanning) and joining them when it is there to.
    void searchesInPartsAndNarrowedGiveThePlainResults_data() {
        QTest::addColumn<int>("ownThreadShareUs");
        QTest::newRow("on the search threads") << 0;
        QTest::newRow("the calling thread helps") << int(PromptSearch::defaultOwnThreadShare.count());
        QTest::newRow("the calling thread helps a moment") << 40;
    }
    void searchesInPartsAndNarrowedGiveThePlainResults() {
        QFETCH(int, ownThreadShareUs);
        RandomLibrary library(5, 3000);
        LivePromptIndex live(library.context);
        PromptSearch search(live);
        search.setParallelFrom(0);
        search.setOwnThreadShare(std::chrono::microseconds(ownThreadShareUs));
        QSignalSpy finished(&search, &PromptSearch::finished);
        for (int round = 0; round < 4; ++round) {
            QStringList texts;
            for (int word = 0; word < 6; ++word) {
                const QString typed = randomText(library.random, 5);
                for (qsizetype length = 1; length <= typed.size(); ++length)
                    texts.append(typed.left(length));
                if (!typed.isEmpty()) // a random text may be empty
                    texts.append(typed.chopped(1));
            }
            texts << "  A"
                  << "é"
                  << "x\x1F"
                  << "🚀"
                  << "";
            for (const QString& text : std::as_const(texts)) {
                const qsizetype before = finished.size();
                search.search(text);
                QTRY_VERIFY(!search.isSearching());
                QCOMPARE(finished.size(), before + 1);
                QVERIFY2(search.positions() == library.expectedPositions(live.prompts(), text), qPrintable(text));
            }
            library.change();
            const QString text = texts.value(library.random.bounded(texts.size()));
            search.searchNow(text);
            QVERIFY(!search.isSearching());
            QVERIFY2(search.positions() == library.expectedPositions(live.prompts(), text), qPrintable(text));
        }
    }

    void aNewerTextDropsTheSearchUnderWay() {
        RandomLibrary library(9, 4000);
        LivePromptIndex live(library.context);
        live.index();
        PromptSearch search(live);
        search.setParallelFrom(0);
        search.setOwnThreadShare(std::chrono::microseconds(0)); // each search still runs when the next comes
        QSignalSpy finished(&search, &PromptSearch::finished);
        {
            PoolHold hold(live.searchThreads());
            search.search(QStringLiteral("ab"));
            search.search(QStringLiteral("b a"));
            QVERIFY(search.isSearching());
        }
        QTRY_VERIFY(!search.isSearching());
        // Only the latest text is delivered, also when the first was done before it was dropped.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(search.positions(), library.expectedPositions(live.prompts(), QStringLiteral("b a")));

        // Return and the arrow keys wait for the search under way, scanning what the pool has not.
        {
            PoolHold hold(live.searchThreads());
            search.search(QStringLiteral("ba"));
            search.search(QStringLiteral("bab"));
            search.finish();
            QVERIFY(!search.isSearching());
        }
        QCOMPARE(finished.size(), 2);
        QCOMPARE(search.positions(), library.expectedPositions(live.prompts(), QStringLiteral("bab")));

        // A change of the records while a search runs: its positions are of a list that is gone.
        // (The pool cannot be held here: the change waits for the scans under way. A search the system
        // let finish before the change is delivered at once, and is no fault.)
        search.search(QStringLiteral("ab"));
        const qsizetype deliveredBeforeChange = finished.size();
        library.change();
        QTest::qWait(50);
        QCOMPARE(finished.size(), deliveredBeforeChange);
        search.searchNow(QStringLiteral("ba"));
        QCOMPARE(search.positions(), library.expectedPositions(live.prompts(), QStringLiteral("ba")));
    }

    // A large library's index, once ready, scans one search that nobody waits for; a list's search
    // makes it give way at once, and the results are those of the plain rule either way.
    void theWarmUpSearchGivesWayToAList() {
        RandomLibrary library(11, int(PromptSearch::defaultParallelFrom));
        LivePromptIndex live(library.context);
        PromptSearch search(live);
        search.setParallelFrom(0);
        QSignalSpy warmedUp(&live, &LivePromptIndex::warmedUp);
        live.index();
        QVERIFY(live.isWarmingUp());
        QCoreApplication::processEvents(); // the warm-up starts scanning
        search.search(QStringLiteral("ab"));
        QVERIFY(!live.isWarmingUp());
        QCOMPARE(warmedUp.size(), 1);
        QTRY_VERIFY(!search.isSearching());
        QCOMPARE(search.positions(), library.expectedPositions(live.prompts(), QStringLiteral("ab")));

        // Once only: later changes bring no warm-up.
        library.change();
        search.searchNow(QStringLiteral("b"));
        QVERIFY(!live.isWarmingUp());

        LivePromptIndex untouched(library.context);
        QSignalSpy untouchedWarmedUp(&untouched, &LivePromptIndex::warmedUp);
        untouched.index();
        QTRY_VERIFY(!untouched.isWarmingUp());
        QCOMPARE(untouchedWarmedUp.size(), 1);
    }

    // The index of a large library is built a slice at a time; a search asked for meanwhile waits
    // for it, and the latest text typed is the one searched.
    void aSearchWaitsForTheIndexBeingBuilt() {
        RandomLibrary library(3, LivePromptIndex::catchUpAtOnce + 500);
        LivePromptIndex live(library.context);
        PromptSearch search(live);
        QSignalSpy finished(&search, &PromptSearch::finished);
        search.search(QString());
        QCOMPARE(search.positions().size(), live.prompts().size());
        QVERIFY(!live.isReady());

        search.search(QStringLiteral("a"));
        search.search(QStringLiteral("ab"));
        QVERIFY(search.isSearching());
        QCOMPARE(search.positions().size(), live.prompts().size());
        QTRY_VERIFY(!search.isSearching());
        QVERIFY(live.isReady());
        QCOMPARE(finished.size(), 2);
        QCOMPARE(search.positions(), library.expectedPositions(live.prompts(), QStringLiteral("ab")));
    }

    // Typing on after a text that found nothing leaves nothing to scan, on the search threads too.
    void typingOnPastNoMatchFinds_data() {
        QTest::addColumn<qsizetype>("parallelFrom");
        QTest::newRow("on the search threads") << qsizetype(0);
        QTest::newRow("at once") << PromptSearch::defaultParallelFrom;
    }
    void typingOnPastNoMatchFinds() {
        QFETCH(qsizetype, parallelFrom);
        RandomLibrary library(3, 200);
        LivePromptIndex live(library.context);
        PromptSearch search(live);
        search.setParallelFrom(parallelFrom);
        for (const QString& text : {QStringLiteral("zq"), QStringLiteral("zqz")}) {
            search.search(text);
            QTRY_VERIFY(!search.isSearching());
            QVERIFY(search.positions().isEmpty());
        }
    }

    void emptyLibrary() {
        PromptSearchIndex index;
        QVERIFY(index.filter(QString()).isEmpty());
        QVERIFY(index.filter(QStringLiteral("a")).isEmpty());
        index.update({std::make_shared<Prompt>(QStringLiteral("A"), QString())});
        index.update({});
        QVERIFY(index.filter(QStringLiteral("a")).isEmpty());
    }

    void followsTheContext() {
        ModelContext context;
        auto work = std::make_shared<Tag>(QStringLiteral("work"), QStringLiteral("FF0000"));
        auto mail = std::make_shared<Prompt>(QStringLiteral("Mail reply"), QStringLiteral("Answer {name}"));
        auto notes = std::make_shared<Prompt>(QStringLiteral("Notes"), QStringLiteral("Summarise"), QList{work});
        context.insert(work);
        context.insert(mail);
        context.insert(notes);
        mail->setUpdatedAt(QDateTime(QDate(2024, 1, 1), QTime(9, 0), QTimeZone::utc()));
        notes->setUpdatedAt(QDateTime(QDate(2024, 1, 1), QTime(10, 0), QTimeZone::utc()));

        LivePromptIndex live(context);
        QSignalSpy changed(&live, &LivePromptIndex::changed);
        QCOMPARE(titles(live.prompts()), (QStringList{"Notes", "Mail reply"}));
        QCOMPARE(titles(live.filter(QStringLiteral("WORK"))), QStringList{"Notes"});

        work->setName(QStringLiteral("office"));
        context.processPendingChanges();
        QVERIFY(changed.count() >= 1);
        QVERIFY(live.filter(QStringLiteral("work")).isEmpty());
        QCOMPARE(titles(live.filter(QStringLiteral("offi"))), QStringList{"Notes"});

        mail->togglePin();
        mail->setBody(QStringLiteral("Thank you"));
        context.processPendingChanges();
        QCOMPARE(titles(live.prompts()), (QStringList{"Mail reply", "Notes"}));
        QCOMPARE(live.index().pinnedCount(), 1);
        QCOMPARE(titles(live.filter(QStringLiteral("thank"))), QStringList{"Mail reply"});
        QVERIFY(live.filter(QStringLiteral("answer")).isEmpty());

        context.remove(notes);
        context.processPendingChanges();
        QCOMPARE(titles(live.filter(QString())), QStringList{"Mail reply"});
    }
};

CORVANTHINE_TEST_MAIN(TestPromptSearchIndex)
#include "test_prompt_search_index.moc"
