#include "TestEnvironment.h"
#include "logic/history/DiffReading.h"
#include "ui/accessibility/AccessiblePlainText.h"
#include "ui/accessibility/AccessibleTextBoundaries.h"
#include "ui/accessibility/LineEditAccessible.h"
#include "ui/accessibility/ScreenReaderInterfaces.h"
#include "ui/editor/TokenTextView.h"
#include "ui/history/DiffTextEdit.h"
#include "ui/kit/SlicedTextEdit.h"
#include "ui/kit/StepperButton.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using AccessibleTextBoundaries::Range;

namespace {

// Every kind of text the application shows a screen reader, by what it is to the user.
enum class TextKind { Field, PromptBody, StepperButton, ReadOnlyTextBox, TextBox, Comparison };

// The lines of `text` as a comparison shows them: unchanged, removed and added in turn.
QList<DiffLine> comparisonLines(const QString& text) {
    QList<DiffLine> lines;
    const DiffLineKind kinds[] = {DiffLineKind::Unchanged, DiffLineKind::Removed, DiffLineKind::Added};
    for (const QString& line : LineDiff::splitLines(text))
        lines.append({kinds[lines.size() % 3], line});
    return lines;
}

// What a screen reader reads of `text` shown as a text of that kind: the text itself, but for a comparison,
// which tells each change.
QString readText(TextKind kind, const QString& text) {
    return kind == TextKind::Comparison ? DiffReading(comparisonLines(text)).text() : text;
}

// A text of that kind holding `text`, shown `width` pixels wide.
std::unique_ptr<QWidget> showText(TextKind kind, const QString& text, int width) {
    std::unique_ptr<QWidget> widget;
    switch (kind) {
    case TextKind::Field:
        widget = std::make_unique<QLineEdit>(text);
        break;
    case TextKind::PromptBody: {
        auto body = std::make_unique<TokenTextView>();
        body->setPlainText(text);
        widget = std::move(body);
        break;
    }
    case TextKind::StepperButton: {
        auto button = std::make_unique<StepperButton>(QStringLiteral("+"), StepperButton::Range{10, 200, 10});
        button->setValue(50, text);
        widget = std::move(button);
        break;
    }
    case TextKind::ReadOnlyTextBox: {
        auto box = std::make_unique<SlicedTextEdit>();
        box->writePlainText(text);
        widget = std::move(box);
        break;
    }
    case TextKind::TextBox:
        widget = std::make_unique<QPlainTextEdit>(text);
        break;
    case TextKind::Comparison:
        widget = std::make_unique<DiffTextEdit>(comparisonLines(text));
        break;
    }
    widget->resize(width, 300);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget.get()))
        qWarning("the text was not shown");
    return widget;
}

const QList<QAccessible::TextBoundaryType> everyBoundaryType{
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

struct Answer {
    QString text;
    Range range;

    bool operator==(const Answer&) const = default;
};

QString describe(const Answer& answer) {
    return QStringLiteral("\"%1\" [%2, %3)").arg(answer.text).arg(answer.range.start).arg(answer.range.end);
}

} // namespace

Q_DECLARE_METATYPE(TextKind)

// A screen reader asks a text field for the character, word, sentence or line before, at and after an
// offset as the caret moves, the end of the text among them; every one-line field answers each at once.
class TestAccessibleTextBoundaries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installScreenReaderInterfaces(); }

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
        QTest::newRow("accents and emoji")
            << QStringList{"e\u0301", "t", "\u00e9", " ", "\U0001F600"} << QAccessible::CharBoundary;
        QTest::newRow("sentences") << QStringList{"Hello there. ", "Bye now."} << QAccessible::SentenceBoundary;
        QTest::newRow("one sentence") << QStringList{"tone code"} << QAccessible::SentenceBoundary;
        QTest::newRow("one line") << QStringList{"tone code"} << QAccessible::LineBoundary;
        QTest::newRow("one paragraph") << QStringList{"tone code "} << QAccessible::ParagraphBoundary;
        // A line break of two characters is one character and one unit, and ends its line; an empty line is a
        // line of its own.
        QTest::newRow("CR LF, lines") << QStringList{"a\r\n", "b"} << QAccessible::LineBoundary;
        QTest::newRow("CR LF, characters") << QStringList{"a", "\r\n", "b"} << QAccessible::CharBoundary;
        QTest::newRow("CR LF, words") << QStringList{"a", "\r\n", "b"} << word;
        QTest::newRow("empty line, lines") << QStringList{"x\n", "\n", "y"} << QAccessible::LineBoundary;
        QTest::newRow("empty line, paragraphs") << QStringList{"x\n", "\n", "y"} << QAccessible::ParagraphBoundary;
        QTest::newRow("empty line, words") << QStringList{"x", "\n", "\n", "y"} << word;
        QTest::newRow("empty line, sentences") << QStringList{"x\n", "\n", "y"} << QAccessible::SentenceBoundary;
    }

    void everyOffsetIsAnswered() {
        QFETCH(QStringList, units);
        QFETCH(QAccessible::TextBoundaryType, type);
        const QString text = units.join(QString());
        const int size = int(text.size());
        QList<Answer> expectedUnits;
        for (int start = 0; const QString& unit : units) {
            expectedUnits.append({unit, {start, start + int(unit.size())}});
            start += int(unit.size());
        }
        const Answer none{};
        const auto edge = [](int offset) { return Answer{QString(), {offset, offset}}; };

        QLineEdit field(text);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(dynamic_cast<LineEditAccessible*>(read));
        QAccessibleTextInterface* field_text = read->textInterface();
        QCOMPARE(field_text->characterCount(), size);

        for (int offset = -1; offset <= size; ++offset) {
            const int at = offset == -1 ? size : offset;
            const qsizetype unit = std::find_if(expectedUnits.cbegin(), expectedUnits.cend(),
                                                [at](const Answer& u) { return at < u.range.end; }) -
                                   expectedUnits.cbegin();
            const bool atEnd = unit == expectedUnits.size();
            const Answer expectedAt = !atEnd                                             ? expectedUnits[unit]
                                      : (size == 0 || type == QAccessible::CharBoundary) ? edge(size)
                                                                                         : expectedUnits.last();
            const Answer expectedBefore = unit == 0 ? edge(0) : expectedUnits[unit - 1];
            const Answer expectedAfter = unit + 1 < expectedUnits.size() ? expectedUnits[unit + 1] : edge(size);

            const auto ask = [&](auto function) {
                Answer answer{none};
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
        field.setCursorPosition(6);
        int start = 0;
        int end = 0;
        QCOMPARE(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("code"));
        text->setSelection(0, 0, 4);
        QCOMPARE(field.selectedText(), QStringLiteral("tone"));
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 4));
        read->editableTextInterface()->replaceText(0, 4, QStringLiteral("dark"));
        QCOMPARE(field.text(), QStringLiteral("dark code"));

        field.setEchoMode(QLineEdit::Password);
        QVERIFY(read->state().passwordEdit);
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("*********"));
        QCOMPARE(text->text(0, 4), QString());
        QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QString());
    }

    // Every kind of text answers through the one boundary search, wherever it is asked: at -2 (the caret),
    // -1 (the end), the start, the middle, the end and past it, each question at once and inside the text.
    // The text has no attributes, so one run of them is all of it. The boxes are wide enough that their
    // shown lines are the lines between the line breaks.
    void everyKindOfTextAnswersAtOnce_data() {
        QTest::addColumn<TextKind>("kind");
        QTest::addColumn<QString>("shownText");
        const QStringList oneLine{QString(), QStringLiteral("tone code. Bye now"),
                                  QStringLiteral("Gr\u00fc\u00dfe, e\u0301 \U0001F600 end.")};
        const QString lines = QStringLiteral("Hello {{name}}, see you.\nBye now.\n\nLast line");
        const std::pair<const char*, TextKind> kinds[] = {{"field", TextKind::Field},
                                                          {"prompt body", TextKind::PromptBody},
                                                          {"stepper button", TextKind::StepperButton},
                                                          {"read-only text box", TextKind::ReadOnlyTextBox},
                                                          {"text box", TextKind::TextBox},
                                                          {"comparison", TextKind::Comparison}};
        for (const auto& [name, kind] : kinds) {
            for (const QString& text : oneLine)
                QTest::addRow("%s: \"%s\"", name, qPrintable(text)) << kind << text;
        }
        for (const auto& [name, kind] : kinds) {
            if (kind != TextKind::Field && kind != TextKind::StepperButton)
                QTest::addRow("%s: lines", name) << kind << lines;
        }
        QTest::newRow("prompt body: ends with a line break") << TextKind::PromptBody << QStringLiteral("one\n");
    }

    void everyKindOfTextAnswersAtOnce() {
        QFETCH(TextKind, kind);
        QFETCH(QString, shownText);
        const auto shown = showText(kind, shownText, 800);
        const QString text = readText(kind, shownText);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(shown.get());
        QAccessibleTextInterface* asked = read->textInterface();
        QVERIFY(dynamic_cast<AccessiblePlainText*>(asked));
        const int size = int(text.size());
        QCOMPARE(asked->characterCount(), size);
        QCOMPARE(asked->text(0, size), text);
        asked->setCursorPosition(size / 2);
        const int caret = asked->cursorPosition();

        using Search =
            Range (*)(const QString&, int, QAccessible::TextBoundaryType, const AccessibleTextBoundaries::ShownLineAt&);
        using Question = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
        const std::tuple<const char*, Question, Search> questions[] = {
            {"at", &QAccessibleTextInterface::textAtOffset, AccessibleTextBoundaries::at},
            {"before", &QAccessibleTextInterface::textBeforeOffset, AccessibleTextBoundaries::before},
            {"after", &QAccessibleTextInterface::textAfterOffset, AccessibleTextBoundaries::after}};
        for (const int offset : {-2, -1, 0, size / 2, size, size + 1}) {
            for (const QAccessible::TextBoundaryType type : everyBoundaryType) {
                for (const auto& [what, question, search] : questions) {
                    Range range{-9, -9};
                    const QString answer = (asked->*question)(offset, type, &range.start, &range.end);
                    const Range expected = search(text, offset == -2 ? caret : offset, type, {});
                    const QString where = QStringLiteral("%1 offset %2, boundary %3: [%4, %5)")
                                              .arg(QLatin1String(what))
                                              .arg(offset)
                                              .arg(int(type))
                                              .arg(range.start)
                                              .arg(range.end);
                    QVERIFY2(0 <= range.start && range.start <= range.end && range.end <= size, qPrintable(where));
                    QVERIFY2(range == expected, qPrintable(where));
                    QCOMPARE(answer, text.mid(range.start, range.end - range.start));
                }
            }
            Range run{-9, -9};
            QCOMPARE(asked->attributes(offset, &run.start, &run.end), QString());
            QCOMPARE(run, (Range{0, size}));
        }
    }

    // A box of several lines reads its lines as it shows them, wrapped at its width, each said whole. In a
    // comparison the word that tells a change comes first on its line, though it is not shown.
    void linesAreTheLinesShown_data() {
        QTest::addColumn<TextKind>("kind");
        QTest::newRow("prompt body") << TextKind::PromptBody;
        QTest::newRow("read-only text box") << TextKind::ReadOnlyTextBox;
        QTest::newRow("text box") << TextKind::TextBox;
        QTest::newRow("comparison") << TextKind::Comparison;
    }

    void linesAreTheLinesShown() {
        QFETCH(TextKind, kind);
        const QString shownText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve\n"
                                                 "thirteen fourteen fifteen sixteen seventeen eighteen");
        const auto shown = showText(kind, shownText, 160);
        const QString text = readText(kind, shownText);
        QAccessibleTextInterface* asked = QAccessible::queryAccessibleInterface(shown.get())->textInterface();

        QList<Range> lines;
        Range line;
        asked->textAtOffset(0, QAccessible::LineBoundary, &line.start, &line.end);
        while (line.end > line.start && lines.size() <= text.size()) {
            lines.append(line);
            asked->textAfterOffset(line.start, QAccessible::LineBoundary, &line.start, &line.end);
        }
        QVERIFY2(lines.size() > 3, "the text wraps into more lines than it has");
        QCOMPARE(lines.first().start, 0);
        QCOMPARE(lines.last().end, text.size());
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const Range& shownLine = lines.at(index);
            QCOMPARE(shownLine.start, lines.at(index - 1).end);
            // Each starts lower down than the one before, where its first character shown is found again (a
            // change's word has the place of its first character), and is the line of any offset in it.
            const QRect first = asked->characterRect(shownLine.start);
            QVERIFY(first.top() > asked->characterRect(lines.at(index - 1).start).top());
            const int under = asked->offsetAtPoint(first.center());
            QVERIFY2(shownLine.start <= under && under < shownLine.end, qPrintable(QString::number(under)));
            QCOMPARE(asked->characterRect(under), first);
            Range around;
            asked->textAtOffset(shownLine.end - 1, QAccessible::LineBoundary, &around.start, &around.end);
            QCOMPARE(around, shownLine);
            asked->textBeforeOffset(shownLine.start, QAccessible::LineBoundary, &around.start, &around.end);
            QCOMPARE(around, lines.at(index - 1));
        }
    }

    // The fields of Qt's own dialogs (the file chooser's name) are read the same way.
    void everyLineEditIsReadSo() {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
        QVERIFY(!fields.isEmpty());
        for (QLineEdit* field : fields)
            QVERIFY(dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(field)));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAccessibleTextBoundaries)
#include "test_accessible_text_boundaries.moc"
