/*
 * Checks PromptSearchIndex against the plain filteredPrompts rule, over random libraries that are
 * edited, reordered, shrunk and grown between rounds. It also checks LivePromptIndex against a
 * ModelContext whose changes reach it through processPendingChanges. Seeded QRandomGenerator
 * instances make every run the same. The index is fed either whole through update or in slices
 * through prepare, and in both cases its prompts and results must equal what orderedPrompts and
 * filteredPrompts give for the same list.
 */
#include "TestEnvironment.h"
#include "core/ModelContext.h"
#include "core/Prompt.h"
#include "core/Tag.h"
#include "library/LivePromptIndex.h"
#include "library/PromptOrdering.h"
#include "library/PromptSearchIndex.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

// Texts from a small alphabet, so random searches often hit: capitals, accents, a character
// outside the basic plane, white space and the joining character the index uses internally.
QString randomText(QRandomGenerator& random, int maximumLength) {
    static const QStringList pieces = {"a", "b", "A", "B", "ab", " ", "é", "É", "🚀", "x", "\x1F", "{{v}}"};
    QString text;
    // bounded excludes its upper end, so a text holds 0 to maximumLength pieces, and a length of 0
    // gives an empty text.
    for (int length = random.bounded(maximumLength + 1); length > 0; --length)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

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
        // Fixed searches cover empty and blank text, case and accent variants, a character outside
        // the basic plane and the internal joining character; 60 random ones follow.
        QStringList searches = {"", " ", "a", "A", "ab", "b a", "é", "🚀", "x\x1F", "{{v}}", "aaaa"};
        for (int i = 0; i < 60; ++i)
            searches.append(randomText(random, 4));
        for (const QString& search : searches) {
            const QList<PromptPtr> expected = filteredPrompts(ordered, search);
            QVERIFY2(index.filter(search) == expected, qPrintable(search));
            // matchingPositions gives indices into index.prompts(), so each one must point at the
            // same prompt, in the same order, as the plain result.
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
            // A failing QVERIFY inside the helper returns only from the helper, so the failure is
            // checked here to stop the remaining rounds.
            if (QTest::currentTestFailed())
                return;

            // Edits, renamed tags, removals and additions, and a new order.
            for (int i = 0; i < 20; ++i) {
                // Each pass edits up to three prompts, possibly the same one, and removes one. The
                // library loses 20 prompts per round and gains 25 + round * 20, so 300 becomes 305
                // after round 0 and 330 after round 1.
                library.at(random.bounded(library.size()))->setTitle(randomText(random, 6));
                library.at(random.bounded(library.size()))->setBody(randomText(random, 40));
                library.at(random.bounded(library.size()))->setTags({tags.at(random.bounded(tags.size()))});
                library.removeAt(random.bounded(library.size()));
            }
            // Renaming a shared tag changes what matches every prompt holding it, without any call
            // on those prompts.
            tags.at(random.bounded(tags.size()))->setName(randomText(random, 3));
            for (int i = 0; i < 25 + round * 20; ++i)
                library.insert(random.bounded(library.size() + 1), newPrompt());
            // QRandomGenerator meets the uniform random bit generator requirements, so it can
            // drive std::shuffle directly.
            std::shuffle(library.begin(), library.end(), random);
        }
    }

    void preparedInSlicesThenUpdatedSearchesAsIfUpdatedAtOnce() {
        QRandomGenerator random(11);
        QList<PromptPtr> library;
        for (int i = 0; i < 200; ++i)
            library.append(std::make_shared<Prompt>(randomText(random, 6), randomText(random, 40)));
        PromptSearchIndex index;
        // The index serves the first 10 prompts; none of the slices prepared afterwards may change
        // what it serves.
        index.update(library.first(10));
        const QList<PromptPtr> before = index.prompts();
        // Slices, with edits of prompts already prepared and removals between them.
        for (qsizetype from = 0; from < library.size(); from += 37) {
            // Slices of 37 start at 0, 37, and so on, while the list shrinks by one per slice;
            // that gives six slices here, the last covering the 10 prompts left after 185.
            index.prepare(library, from, 37);
            QCOMPARE(index.prompts(), before);
            // bounded(from + 1) picks a prompt at or before the slice start, which has already
            // been prepared, so the final update must notice its new body.
            library.at(random.bounded(int(from + 1)))->setBody(randomText(random, 40));
            library.removeAt(random.bounded(library.size()));
        }
        const QList<PromptPtr> ordered = orderedPrompts(library);
        index.update(ordered);
        QCOMPARE(index.prompts(), ordered);
        verifySameAsPlainSearch(index, ordered, random);
    }

    void emptyLibrary() {
        PromptSearchIndex index;
        QVERIFY(index.filter(QString()).isEmpty());
        QVERIFY(index.filter(QStringLiteral("a")).isEmpty());
        index.update({std::make_shared<Prompt>(QStringLiteral("A"), QString())});
        // Updating to an empty list must drop the prompt added just before.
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
        // notes is the newer of the two, so it is listed first until mail is pinned.
        mail->setUpdatedAt(QDateTime(QDate(2024, 1, 1), QTime(9, 0), QTimeZone::utc()));
        notes->setUpdatedAt(QDateTime(QDate(2024, 1, 1), QTime(10, 0), QTimeZone::utc()));

        LivePromptIndex live(context);
        QSignalSpy changed(&live, &LivePromptIndex::changed);
        QCOMPARE(titles(live.prompts()), (QStringList{"Notes", "Mail reply"}));
        // Searching ignores case and looks at tag names too; only Notes carries the tag.
        QCOMPARE(titles(live.filter(QStringLiteral("WORK"))), QStringList{"Notes"});

        work->setName(QStringLiteral("office"));
        // The live index sees context changes only after processPendingChanges, and at least one
        // changed signal must follow.
        context.processPendingChanges();
        QVERIFY(changed.count() >= 1);
        QVERIFY(live.filter(QStringLiteral("work")).isEmpty());
        QCOMPARE(titles(live.filter(QStringLiteral("offi"))), QStringList{"Notes"});

        mail->togglePin();
        mail->setBody(QStringLiteral("Thank you"));
        context.processPendingChanges();
        // The pin puts Mail reply first despite its older time, and the replaced body no longer
        // matches "answer".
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
