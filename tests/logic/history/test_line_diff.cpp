/*
 * Exercises the line-level diff: splitting text into lines, computing an edit script of deletions
 * and insertions, merging both line lists with that script into one attributed list, rendering
 * that list as text, and reading it aloud through DiffReading. The helpers in the anonymous
 * namespace do four jobs: they build expected rows, render a list compactly for failure messages,
 * recover either side of a merge, and count a longest common subsequence independently.
 * Table-driven cases pin exact outputs. Seeded random rounds check the properties a script must
 * keep: minimal length, strictly increasing indexes on each side, and removals ahead of additions.
 */
#include "TestEnvironment.h"
#include "logic/history/DiffReading.h"
#include "logic/history/LineDiff.h"

#include <QRandomGenerator>
#include <vector>

using Lines = QList<DiffLine>;

namespace {

// Short builders for expected rows, so the table data reads as same/removed/added rather than
// brace initializers.
DiffLine same(const QString& text) {
    return {DiffLineKind::Unchanged, text};
}
DiffLine removed(const QString& text) {
    return {DiffLineKind::Removed, text};
}
DiffLine added(const QString& text) {
    return {DiffLineKind::Added, text};
}

// Renders a list as one string for failure messages. The worked example {same a, removed b, added
// B, same c} becomes " a|-b|+B| c".
QString describe(const Lines& lines) {
    QStringList parts;
    for (const DiffLine& line : lines) {
        // Unchanged lines get a leading space, so every entry has exactly one mark character
        // before its text.
        const QChar mark = line.kind == DiffLineKind::Removed ? u'-' : line.kind == DiffLineKind::Added ? u'+' : u' ';
        parts.append(mark + line.text);
    }
    return parts.join(QLatin1Char('|'));
}

// Recovers one side of a merge by leaving out lines of the given kind, in merged order. Dropping
// Added yields the old lines (unchanged plus removed), and dropping Removed yields the new lines.
QStringList sideOf(const Lines& lines, DiffLineKind dropped) {
    QStringList result;
    for (const DiffLine& line : lines) {
        if (line.kind != dropped)
            result.append(line.text);
    }
    return result;
}

// The length of a longest common subsequence, by the textbook table.
qsizetype lcsLength(const QStringList& a, const QStringList& b) {
    // table[i][j] holds the LCS length of the first i items of a and the first j items of b, and
    // row and column 0 stay zero for empty prefixes. For a = {a,b,c} and b = {a,B,c}, the matches
    // at a and c give 2.
    std::vector<std::vector<qsizetype>> table(size_t(a.size() + 1), std::vector<qsizetype>(size_t(b.size() + 1), 0));
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            table[size_t(i)][size_t(j)] =
                a.at(i - 1) == b.at(j - 1) ? table[size_t(i - 1)][size_t(j - 1)] + 1
                                           : std::max(table[size_t(i - 1)][size_t(j)], table[size_t(i)][size_t(j - 1)]);
        }
    }
    return table[size_t(a.size())][size_t(b.size())];
}

// The script runs along both lists in order and indexes only within them.
void verifyPathOrder(const QList<EditStep>& script, qsizetype oldCount, qsizetype newCount) {
    // Starting at -1 lets the first step of each kind pass the strictly-greater check at index 0.
    qsizetype lastDelete = -1;
    qsizetype lastInsert = -1;
    for (const EditStep& step : script) {
        if (step.kind == EditStep::Kind::Delete) {
            // Deletes index the old list and inserts index the new list, each tracked on its own.
            // A repeated, backwards or out-of-range index fails here.
            QVERIFY(step.index > lastDelete && step.index < oldCount);
            lastDelete = step.index;
        } else {
            QVERIFY(step.index > lastInsert && step.index < newCount);
            lastInsert = step.index;
        }
    }
}

// Within a replaced block the removed lines come before the added ones.
void verifyNoAddedBeforeRemoved(const Lines& merged) {
    // An Added line directly followed by a Removed line means an addition came out ahead of a
    // removal in the same run. The whole merge is printed on failure.
    for (qsizetype k = 1; k < merged.size(); ++k) {
        if (merged.at(k - 1).kind == DiffLineKind::Added && merged.at(k).kind == DiffLineKind::Removed)
            QFAIL(qPrintable(describe(merged)));
    }
}

} // namespace

// Each *_data slot supplies rows that the slot of the same name reads with QFETCH.
class TestLineDiff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsAtEveryLineSeparator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Empty text still yields one empty line, which is why an empty body diffs below as a
        // removed or added empty line rather than as nothing.
        QTest::newRow("empty text") << QString() << QStringList{QString()};
        QTest::newRow("one line") << QStringLiteral("abc") << QStringList{"abc"};
        // A trailing separator leaves an empty final line, so "a\n" gives two lines.
        QTest::newRow("trailing line feed") << QStringLiteral("a\n") << QStringList{"a", ""};
        // CR and LF each count as a separator, so CRLF leaves an empty line between a and b.
        QTest::newRow("crlf") << QStringLiteral("a\r\nb") << QStringList{"a", "", "b"};
        // The cases cover LF, vertical tab, form feed, CR, NEL, line separator and paragraph
        // separator. The literal is split into pieces so the \x escapes do not absorb the
        // following digit as another hex digit.
        QTest::newRow("every separator") << QStringLiteral("1\n2\x0B"
                                                           "3\x0C"
                                                           "4\r5\u00856\u20287\u20298")
                                         << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("tab is no separator") << QStringLiteral("a\tb") << QStringList{"a\tb"};
    }

    void splitsAtEveryLineSeparator() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(LineDiff::splitLines(text), lines);
    }

    void mergesInReadingOrder_data() {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<Lines>("merged");
        // One line replaced: b is removed, then B is added, between the shared a and c.
        QTest::newRow("worked example") << QStringLiteral("a\nb\nc") << QStringLiteral("a\nB\nc")
                                        << Lines{same("a"), removed("b"), added("B"), same("c")};
        QTest::newRow("two separated changes")
            << QStringLiteral("a\nb\nc\nd\ne") << QStringLiteral("a\nB\nc\nD\ne")
            << Lines{same("a"), removed("b"), added("B"), same("c"), removed("d"), added("D"), same("e")};
        // For a replaced block of two, both removals precede both additions rather than
        // interleaving.
        QTest::newRow("replaced block of two")
            << QStringLiteral("a\nb\nc\nd") << QStringLiteral("a\nX\nY\nd")
            << Lines{same("a"), removed("b"), removed("c"), added("X"), added("Y"), same("d")};
        // The empty old text is one empty line, so that line is removed and x added.
        QTest::newRow("empty old body") << QString() << QStringLiteral("x") << Lines{removed(""), added("x")};
        QTest::newRow("empty new body") << QStringLiteral("x") << QString() << Lines{removed("x"), added("")};
        QTest::newRow("line appended") << QStringLiteral("x") << QStringLiteral("x\ny") << Lines{same("x"), added("y")};
        QTest::newRow("line removed at the end")
            << QStringLiteral("x\ny") << QStringLiteral("x") << Lines{same("x"), removed("y")};
        QTest::newRow("line inserted at the start")
            << QStringLiteral("b\nc") << QStringLiteral("a\nb\nc") << Lines{added("a"), same("b"), same("c")};
        // "x\n" splits into x and an empty line, so the new feed appears as an added empty line.
        QTest::newRow("trailing line feed added")
            << QStringLiteral("x") << QStringLiteral("x\n") << Lines{same("x"), added("")};
        // Each CRLF splits into two lines, so "a\r\nb\r\n" is a, "", b, "", "", and only b
        // differs.
        QTest::newRow("crlf on both sides") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\r\nB\r\n")
                                            << Lines{same("a"), same(""), removed("b"), added("B"), same(""), same("")};
        QTest::newRow("equal texts") << QStringLiteral("a\nb") << QStringLiteral("a\nb") << Lines{same("a"), same("b")};
        // Unchanged lines show the old text, here the composed é.
        QTest::newRow("canonically equivalent lines")
            << QStringLiteral("caf\u00E9\nx") << QStringLiteral("cafe\u0301\ny")
            << Lines{same(QStringLiteral("caf\u00E9")), removed("x"), added("y")};
    }

    void mergesInReadingOrder() {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(Lines, merged);
        // The rendered strings are compared first so a mismatch prints a readable diff. The lists
        // are then compared exactly.
        const Lines result = LineDiff::attributedLineDiff(oldText, newText);
        QCOMPARE(describe(result), describe(merged));
        QCOMPARE(result, merged);
        // For every row, including the empty-text ones, the rendered merge ends with a line feed.
        QVERIFY(LineDiff::mergedText(result).endsWith(QLatin1Char('\n')));
    }

    void mergedTextEndsEveryLineWithALineFeed() {
        const Lines lines = LineDiff::attributedLineDiff(QStringLiteral("a\nb"), QStringLiteral("a\nc"));
        // Each merged line is followed by a feed whatever its kind, so a, removed b, added c gives
        // "a\nb\nc\n".
        QCOMPARE(LineDiff::mergedText(lines), QStringLiteral("a\nb\nc\n"));
        // Two empty texts still diff as one unchanged empty line, which renders as a single feed.
        QCOMPARE(LineDiff::mergedText(LineDiff::attributedLineDiff(QString(), QString())), QStringLiteral("\n"));
    }

    void mergeFollowsTheScriptAsGiven() {
        // The worked example with its script spelled out.
        const QStringList oldLines{"a", "b", "c"};
        const QStringList newLines{"a", "B", "c"};
        // The script deletes old index 1 (b) and inserts new index 1 (B). Unchanged lines get no
        // step.
        const QList<EditStep> script{{EditStep::Kind::Delete, 1}, {EditStep::Kind::Insert, 1}};
        QCOMPARE(LineDiff::editScript(oldLines, newLines), script);
        // Per the expected output, each stepped line lands at its index as removed or added, and
        // the other lines appear once as unchanged.
        QCOMPARE(LineDiff::merge(oldLines, newLines, script), (Lines{same("a"), removed("b"), added("B"), same("c")}));
    }

    void scriptIsShortestAndInPathOrder() {
        // Small random line lists over a tiny alphabet, so that lines repeat and many scripts tie.
        QRandomGenerator random(20240601);
        // é appears composed and decomposed, so lines that are canonically equal but unequal as
        // strings meet often.
        const QStringList alphabet{"a", "b", "c", QStringLiteral("\u00E9"), QStringLiteral("e\u0301")};
        // The fixed seed draws the same 2000 cases on each run, so a failing pair reproduces.
        for (int round = 0; round < 2000; ++round) {
            QStringList oldLines;
            QStringList newLines;
            // bounded(1, 9) excludes 9, giving 1 to 8 lines per side.
            const int oldCount = random.bounded(1, 9);
            const int newCount = random.bounded(1, 9);
            for (int i = 0; i < oldCount; ++i)
                oldLines.append(alphabet.at(random.bounded(int(alphabet.size()))));
            for (int i = 0; i < newCount; ++i)
                newLines.append(alphabet.at(random.bounded(int(alphabet.size()))));

            const QList<EditStep> script = LineDiff::editScript(oldLines, newLines);
            QStringList oldCanonical;
            QStringList newCanonical;
            for (const QString& line : oldLines)
                oldCanonical.append(line.normalized(QString::NormalizationForm_C));
            for (const QString& line : newLines)
                newCanonical.append(line.normalized(QString::NormalizationForm_C));
            // A shortest script deletes each old line and inserts each new line outside a longest
            // common subsequence. For 3 and 3 lines sharing 2, that is 3 + 3 - 4 = 2 steps. The
            // LCS runs on NFC forms because the script treats canonically equivalent lines as
            // equal.
            const qsizetype shortest = oldLines.size() + newLines.size() - 2 * lcsLength(oldCanonical, newCanonical);
            QVERIFY2(script.size() == shortest,
                     qPrintable(oldLines.join(',') + QStringLiteral(" -> ") + newLines.join(',')));
            verifyPathOrder(script, oldLines.size(), newLines.size());

            const Lines merged = LineDiff::merge(oldLines, newLines, script);
            // The old side must come back exactly, decomposed forms included, which shows
            // unchanged lines carry the old text.
            QCOMPARE(sideOf(merged, DiffLineKind::Added), oldLines);
            // The new side is compared after NFC, since an unchanged line may show the old
            // spelling of a canonically equal new line.
            QStringList newSide = sideOf(merged, DiffLineKind::Removed);
            for (QString& line : newSide)
                line = line.normalized(QString::NormalizationForm_C);
            QCOMPARE(newSide, newCanonical);
            verifyNoAddedBeforeRemoved(merged);
        }
    }

    void largeTextsStayConsistent() {
        // Thousands of lines with thousands of differences: the diff library then works in several
        // rounds, and the script must still index the right lines in order.
        QRandomGenerator random(7);
        QStringList oldLines;
        QStringList newLines;
        // Drawing 3000 lines from 1400 values gives many repeats and thousands of differences.
        for (int i = 0; i < 3000; ++i)
            oldLines.append(QString::number(random.bounded(1400)));
        for (int i = 0; i < 3000; ++i)
            newLines.append(QString::number(random.bounded(1400)));
        const QList<EditStep> script = LineDiff::editScript(oldLines, newLines);
        verifyPathOrder(script, oldLines.size(), newLines.size());
        const Lines merged = LineDiff::merge(oldLines, newLines, script);
        QCOMPARE(sideOf(merged, DiffLineKind::Added), oldLines);
        // Here the new side is compared as is, since decimal digits have no other canonical form.
        QCOMPARE(sideOf(merged, DiffLineKind::Removed), newLines);
        verifyNoAddedBeforeRemoved(merged);
    }

    void comparesTitlesAndBodiesCanonically() {
        // The first two strings are compared as titles and the last two as bodies. Canonically
        // equal titles match, while a trailing space keeps the bodies apart.
        const DiffContent content{QStringLiteral("Caf\u00E9"), QStringLiteral("Cafe\u0301"), QStringLiteral("a "),
                                  QStringLiteral("a")};
        QVERIFY(content.titlesEqual());
        QVERIFY(!content.bodiesEqual()); // nothing is trimmed
    }

    // A screen reader reads each changed line after the legend's word for it; every position of the
    // shown text (each line followed by a line feed) maps to the same character of the read text and
    // back, and an offset within the telling words to the start of its line.
    void aComparisonIsReadWithEachChangeTold() {
        const DiffReading reading({{DiffLineKind::Unchanged, "Hello"},
                                   {DiffLineKind::Removed, "old"},
                                   {DiffLineKind::Added, "new"},
                                   {DiffLineKind::Added, ""}});
        // Unchanged lines are read as they are, while removed and added lines get their word and
        // ": " first, even when the line is empty.
        QCOMPARE(reading.text(), QStringLiteral("Hello\nRemoved: old\nAdded: new\nAdded: \n"));
        const QString shown = QStringLiteral("Hello\nold\nnew\n\n");
        // Every shown position, including the end, maps to a read offset and back to itself.
        // Inside the text, the characters at both ends agree, so mapped offsets land on the line's
        // own text and never on a prefix.
        for (qsizetype position = 0; position <= shown.size(); ++position) {
            const qsizetype offset = reading.readOffset(position);
            QCOMPARE(reading.shownPosition(offset), position);
            if (position < shown.size())
                QCOMPARE(reading.text().at(offset), shown.at(position));
        }
        QCOMPARE(reading.readOffset(shown.size()), reading.text().size());
        // "Removed: " starts at read offset 6, and it and offsets within it map to shown position
        // 6, where "old" begins after "Hello\n".
        const qsizetype removedLine = reading.text().indexOf(QStringLiteral("Removed"));
        QCOMPARE(reading.shownPosition(removedLine), 6);
        QCOMPARE(reading.shownPosition(removedLine + 5), 6);
        // Outside either text: its nearer end.
        QCOMPARE(reading.readOffset(-1), 0);
        QCOMPARE(reading.shownPosition(reading.text().size() + 3), shown.size());
        // An empty reading maps any offset or position to 0.
        QCOMPARE(DiffReading({}).readOffset(4), 0);
        QCOMPARE(DiffReading({}).shownPosition(4), 0);
    }
};

CORVANTHINE_TEST_MAIN(TestLineDiff)
#include "test_line_diff.moc"
