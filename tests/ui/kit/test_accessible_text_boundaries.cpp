/*
 * Checks that every QLineEdit is read through LineEditAccessible, which is installed once before
 * any test runs. The main test cuts a text into its expected units and compares each answer at
 * every offset with the field's before, at and after answers, and with
 * AccessibleTextBoundaries::at called directly. The other tests check the field's role, states,
 * selection, edits and password handling, and that the line edits inside QFileDialog get the same
 * interface.
 */
#include "TestEnvironment.h"
#include "ui/kit/AccessibleTextBoundaries.h"
#include "ui/kit/LineEditAccessible.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using AccessibleTextBoundaries::Range;

namespace {

// Pairs a unit's text with its half-open range, so that one comparison checks both.
struct Answer {
    QString text;
    Range range;

    bool operator==(const Answer&) const = default;
};

// Formats an answer for failure messages, for example "code" [5, 9).
QString describe(const Answer& answer) {
    return QStringLiteral("\"%1\" [%2, %3)").arg(answer.text).arg(answer.range.start).arg(answer.range.end);
}

} // namespace

// A screen reader asks a text field for the character, word, sentence or line before, at and after an
// offset as the caret moves, the end of the text among them; every one-line field answers each at once.
class TestAccessibleTextBoundaries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Must run before any field is queried, so that the dynamic_cast checks below can find a
    // LineEditAccessible.
    void initTestCase() { LineEditAccessible::install(); }

    // Each row is a text cut into its units of one kind, in order; the answers at every offset follow
    // from them: the unit there (at the end, the last, or no character), the one before, the one after.
    void everyOffsetIsAnswered_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        const auto word = QAccessible::WordBoundary;
        QTest::newRow("empty, words") << QStringList{} << word;
        QTest::newRow("empty, characters") << QStringList{} << QAccessible::CharBoundary;
        QTest::newRow("one word") << QStringList{"tone"} << word;
        QTest::newRow("two words") << QStringList{"tone", " ", "code"} << word;
        QTest::newRow("trailing spaces") << QStringList{"tone", " ", "code", "  "} << word;
        QTest::newRow("leading space") << QStringList{" ", "tone"} << word;
        QTest::newRow("non-ASCII words") << QStringList{"Grüße", ",", " ", "Zoë"} << word;
        QTest::newRow("characters") << QStringList{"t", "o", "n", "e", " ", "c"} << QAccessible::CharBoundary;
        // Ranges count UTF-16 code units, so these units span [0,2), [2,3), [3,4), [4,5) and
        // [5,7). The combining accent and the emoji's surrogate pair each count as two units but
        // form one character.
        QTest::newRow("accents and emoji")
            << QStringList{"e\u0301", "t", "\u00e9", " ", "\U0001F600"} << QAccessible::CharBoundary;
        QTest::newRow("sentences") << QStringList{"Hello there. ", "Bye now."} << QAccessible::SentenceBoundary;
        QTest::newRow("one sentence") << QStringList{"tone code"} << QAccessible::SentenceBoundary;
        QTest::newRow("one line") << QStringList{"tone code"} << QAccessible::LineBoundary;
        // The trailing space belongs to the single paragraph, so the range is [0,10).
        QTest::newRow("one paragraph") << QStringList{"tone code "} << QAccessible::ParagraphBoundary;
    }

    void everyOffsetIsAnswered() {
        QFETCH(QStringList, units);
        QFETCH(QAccessible::TextBoundaryType, type);
        const QString text = units.join(QString());
        const int size = int(text.size());
        QList<Answer> expectedUnits;
        // Lays the units end to end. For example, "tone", " ", "code" gives [0,4), [4,5) and
        // [5,9).
        for (int start = 0; const QString& unit : units) {
            expectedUnits.append({unit, {start, start + int(unit.size())}});
            start += int(unit.size());
        }
        // Each ask starts from this value, so any output the function leaves unwritten stays
        // value-initialised and shows up in the comparison.
        const Answer none{};
        // An empty answer at an offset, used wherever no unit exists.
        const auto edge = [](int offset) { return Answer{QString(), {offset, offset}}; };

        QLineEdit field(text);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(dynamic_cast<LineEditAccessible*>(read));
        QAccessibleTextInterface* field_text = read->textInterface();
        // The count is in UTF-16 code units, so the accents and emoji row gives 7.
        QCOMPARE(field_text->characterCount(), size);

        // Offset -1 stands for the end of the text, so it is checked as size, and size itself is
        // checked too.
        for (int offset = -1; offset <= size; ++offset) {
            const int at = offset == -1 ? size : offset;
            // Finds the index of the first unit that ends after at, which is the unit containing
            // at. In "tone code", at 4 gives index 1 (" "), and at 9 gives 3, which is past the
            // last unit.
            const qsizetype unit = std::find_if(expectedUnits.cbegin(), expectedUnits.cend(),
                                                [at](const Answer& u) { return at < u.range.end; }) -
                                   expectedUnits.cbegin();
            const bool atEnd = unit == expectedUnits.size();
            // At the end, words, sentences, lines and paragraphs give back the last unit ("code"
            // [5,9)). Characters and empty text give an empty range at size.
            const Answer expectedAt = !atEnd                                             ? expectedUnits[unit]
                                      : (size == 0 || type == QAccessible::CharBoundary) ? edge(size)
                                                                                         : expectedUnits.last();
            // At the end of "tone code", unit is 3, so before is "code" [5,9) and after is
            // edge(9).
            const Answer expectedBefore = unit == 0 ? edge(0) : expectedUnits[unit - 1];
            const Answer expectedAfter = unit + 1 < expectedUnits.size() ? expectedUnits[unit + 1] : edge(size);

            const auto ask = [&](auto function) {
                Answer answer{none};
                // Calls the interface member through its pointer, passing the original offset so
                // that -1 is asked as is.
                answer.text = (field_text->*function)(offset, type, &answer.range.start, &answer.range.end);
                return answer;
            };
            const auto check = [&](const char* what, const Answer& actual, const Answer& expected) {
                return actual == expected ? QString()
                                          : QStringLiteral("%1 offset %2: %3, expected %4")
                                                .arg(QLatin1String(what))
                                                .arg(offset)
                                                .arg(describe(actual), describe(expected));
            };
            // The initializer list asks all three functions before the first QVERIFY2 can return,
            // and each mismatch names its function and offset.
            for (const QString& wrong :
                 {check("at", ask(&QAccessibleTextInterface::textAtOffset), expectedAt),
                  check("before", ask(&QAccessibleTextInterface::textBeforeOffset), expectedBefore),
                  check("after", ask(&QAccessibleTextInterface::textAfterOffset), expectedAfter)})
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            // The functions alone answer the same.
            QCOMPARE(AccessibleTextBoundaries::at(text, offset, type), expectedAt.range);
        }
    }

    // The field reads as Qt's own did: a password's text is withheld, -2 is the caret, edits go in.
    void fieldReadsAndEditsAsBefore() {
        QLineEdit field(QStringLiteral("tone code"));
        field.setPlaceholderText(QStringLiteral("Search"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QVERIFY(read->state().editable && read->state().selectableText && !read->state().multiLine);
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("tone code"));
        QAccessibleTextInterface* text = read->textInterface();
        // Offset 6 lies inside "code" [5,9), so asking with -2 (the caret) gives that word.
        field.setCursorPosition(6);
        int start = 0;
        int end = 0;
        QCOMPARE(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("code"));
        // Selection 0 runs from 0 to 4.
        text->setSelection(0, 0, 4);
        QCOMPARE(field.selectedText(), QStringLiteral("tone"));
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 4));
        // Replaces the range [0,4) in place.
        read->editableTextInterface()->replaceText(0, 4, QStringLiteral("dark"));
        QCOMPARE(field.text(), QStringLiteral("dark code"));

        field.setEchoMode(QLineEdit::Password);
        QVERIFY(read->state().passwordEdit);
        // One asterisk for each of the nine characters of "dark code".
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("*********"));
        QCOMPARE(text->text(0, 4), QString());
        QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QString());
    }

    // The fields of Qt's own dialogs (the file chooser's name) are read the same way.
    void everyLineEditIsReadSo() {
        QFileDialog dialog;
        // Makes the dialog build its own Qt widgets, so findChildren can reach their line edits.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
        QVERIFY(!fields.isEmpty());
        for (QLineEdit* field : fields)
            QVERIFY(dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(field)));
    }
};

// The tests create widgets, which need a QApplication.
CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAccessibleTextBoundaries)
#include "test_accessible_text_boundaries.moc"
