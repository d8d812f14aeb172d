/*
 * Tests the search and ordering helpers: promptSearchQuery with promptMatchesSearch,
 * filteredPrompts, PromptSearchIndex, orderedPrompts with its comparator sortPromptsPinnedFirst,
 * and fetchPromptsNewestFirst over a ModelContext. prompt() builds each prompt from a one-line
 * description, so every data row states the title, body, tags and dates inline. search() requires
 * the three search paths to agree on each row. order() requires orderedPrompts and an unfiltered
 * filteredPrompts to give the same order.
 */
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/PromptOrdering.h"
#include "logic/search/PromptSearchIndex.h"
#include "logic/store/ModelContext.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

QDateTime at(const QString& hhmm) {
    return QDateTime(QDate(2024, 5, 1), QTime::fromString(hhmm, QStringLiteral("hh:mm")), QTimeZone::utc());
}

// A prompt described in one line: "title|body|tag,tag|updatedAt|pinnedAt", where pinnedAt is
// empty for an unpinned prompt and "never" for one pinned without a date.
PromptPtr prompt(const QString& description) {
    // QStringList::value returns an empty string for a missing index, so trailing fields may be
    // left off.
    const QStringList fields = description.split(QLatin1Char('|'));
    QList<TagPtr> tags;
    // SkipEmptyParts turns an empty tag field into no tags, rather than one tag with an empty
    // name.
    for (const QString& name : fields.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
        tags.append(std::make_shared<Tag>(name, QStringLiteral("7C5CFC")));
    auto result = std::make_shared<Prompt>(fields.value(0), fields.value(1), tags);
    // Without an updatedAt, the prompt keeps whatever date its constructor set.
    if (!fields.value(3).isEmpty())
        result->setUpdatedAt(at(fields.value(3)));
    const QString pinned = fields.value(4);
    if (pinned == QLatin1String("never"))
        result->setPinned(true, std::nullopt);
    else if (!pinned.isEmpty())
        result->setPinned(true, at(pinned));
    return result;
}

QList<PromptPtr> prompts(const QStringList& descriptions) {
    QList<PromptPtr> result;
    for (const QString& description : descriptions)
        result.append(prompt(description));
    return result;
}

QStringList titles(const QList<PromptPtr>& list) {
    QStringList result;
    for (const PromptPtr& item : list)
        result.append(item->title());
    return result;
}

} // namespace

class TestPromptOrdering : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void search_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty search") << "A|b||"
                                      << "" << true;
        QTest::newRow("blanks only") << "A|b||"
                                     << " \t\n " << true;
        // The query is trimmed to "Mail" and matched, ignoring case, as a substring of "E-MAIL
        // drafts".
        QTest::newRow("title, any case, query trimmed") << "E-MAIL drafts|x||"
                                                        << "  Mail  " << true;
        QTest::newRow("tag name") << "Notes|x|work,mailing|"
                                  << "  Mail  " << true;
        // A match must be one unbroken substring, so "m a i l" does not contain "mail".
        QTest::newRow("letters spread with blanks") << "Notes|m a i l||"
                                                    << "  Mail  " << false;
        QTest::newRow("body") << "Notes|Write a SUMMARY of it||"
                              << "summary of" << true;
        QTest::newRow("inner blanks kept") << "Notes|summary of||"
                                           << "summary  of" << false;
        // The query trims to "lead", which the stored "  lead" contains.
        QTest::newRow("record text not trimmed") << "  lead|x||"
                                                 << "  lead" << true;
        // Title, body and each tag are searched separately, so "cd" is not found across "abc" and
        // "def".
        QTest::newRow("not across title and tag") << "abc|x|def|"
                                                  << "cd" << false;
        QTest::newRow("not across tags") << "t|x|abc,def|"
                                         << "cde" << false;
        QTest::newRow("not across title and body") << "abc|def||"
                                                   << "cd" << false;
        // Case folding reaches beyond ASCII: "ärg" finds "Ärger".
        QTest::newRow("accented capitals") << QString::fromUtf8("ÉCOLE Ärger|x||") << QString::fromUtf8("ärg") << true;
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("Plan 🚀 Launch|x||") << QString::fromUtf8("🚀 l") << true;
        QTest::newRow("no match") << "Alpha|beta|gamma|"
                                  << "delta" << false;
        // Characters the fast search treats apart: they must give the same answers.
        QTest::newRow("unit separator in the search") << QString("a\x1F"
                                                                 "b|x||")
                                                      << QString("a\x1F"
                                                                 "b")
                                                      << true;
        QTest::newRow("null character in the body") << QString("t|a") + QChar(0) + "b||" << QString("b") << true;
        QTest::newRow("null character in the search")
            << QString("t|a") + QChar(0) + "b||" << QString("a") + QChar(0) + "b" << true;
        QTest::newRow("broken surrogate pair")
            << QString("t|x") + QChar(0xD83D) + "y||" << QString("x") + QChar(0xD83D) << true;
    }

    void search() {
        QFETCH(QString, prompt);
        QFETCH(QString, searchText);
        QFETCH(bool, matches);
        const PromptPtr record = ::prompt(prompt);
        // The same answer must come from the predicate, from the filter over a list and from the
        // index built over the prompt.
        QCOMPARE(promptMatchesSearch(*record, promptSearchQuery(searchText)), matches);
        QCOMPARE(filteredPrompts({record}, searchText).size(), matches ? 1 : 0);
        PromptSearchIndex index;
        index.update({record});
        QCOMPARE(index.filter(searchText).size(), matches ? 1 : 0);
    }

    void order_data() {
        QTest::addColumn<QStringList>("query"); // in the order the store's query gives them
        QTest::addColumn<QStringList>("expected");
        // Pinned come first: ten (10:00), nine (09:00), then never, which has no date. Unpinned
        // follow: new (12:00), then old (08:00).
        QTest::newRow("pinned by pinnedAt, a missing one last, then unpinned by updatedAt")
            << QStringList{"new|||12:00|", "never|||11:00|never", "nine|||11:30|09:00", "old|||08:00|",
                           "ten|||07:00|10:00"}
            << QStringList{"ten", "nine", "never", "new", "old"};
        // p2 and p1 share pinnedAt 09:00 and keep query order, though p1 has the later updatedAt.
        // n1 and n2 both lack a date, and b and a share 10:00.
        QTest::newRow("equal dates keep the query order")
            << QStringList{"b|||10:00|",       "p2|||10:00|09:00", "a|||10:00|",
                           "p1|||11:00|09:00", "n1|||09:00|never", "n2|||09:00|never"}
            << QStringList{"p2", "p1", "n1", "n2", "b", "a"};
        QTest::newRow("no pinned prompt") << QStringList{"a|||08:00|", "b|||09:00|"} << QStringList{"b", "a"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void order() {
        QFETCH(QStringList, query);
        QFETCH(QStringList, expected);
        const QList<PromptPtr> records = prompts(query);
        QCOMPARE(titles(orderedPrompts(records)), expected);
        QCOMPARE(titles(filteredPrompts(records, QString())), expected);

        // The comparison itself is strict: equal keys go before each other neither way.
        for (const PromptPtr& a : records) {
            // A prompt is never before itself, and no two prompts are each before the other; a
            // sort needs this strict ordering.
            QVERIFY(!sortPromptsPinnedFirst(*a, *a));
            for (const PromptPtr& b : records)
                QVERIFY(!(sortPromptsPinnedFirst(*a, *b) && sortPromptsPinnedFirst(*b, *a)));
        }
    }

    void filterKeepsTheOrder() {
        const QList<PromptPtr> records =
            prompts({"Mail old|||08:00|", "Other|||12:00|", "Mail pinned|||07:00|09:00", "Mail new|||11:00|"});
        QCOMPARE(titles(filteredPrompts(records, QStringLiteral("mail"))),
                 (QStringList{"Mail pinned", "Mail new", "Mail old"}));
    }

    void queryIsNewestFirstInStoreOrder() {
        ModelContext context;
        const QList<PromptPtr> records = prompts({"first|||09:00|", "second|||10:00|", "third|||09:00|"});
        for (const PromptPtr& record : records)
            context.insert(record);
        // second (10:00) is the newest; first and third tie at 09:00 and keep their insert order.
        QCOMPARE(titles(fetchPromptsNewestFirst(context)), (QStringList{"second", "first", "third"}));
        context.remove(records.at(1));
        // The removal shows in the next fetch without a call to processPendingChanges.
        QCOMPARE(titles(fetchPromptsNewestFirst(context)), (QStringList{"first", "third"}));
    }
};

CORVANTHINE_TEST_MAIN(TestPromptOrdering)
#include "test_prompt_ordering.moc"
