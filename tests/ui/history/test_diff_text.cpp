#include "TestEnvironment.h"
#include "ui/history/DiffTextAccessible.h"
#include "ui/history/DiffTextEdit.h"
#include "ui/history/PreviewContentView.h"
#include "ui/history/TextDiffView.h"
#include "ui/kit/AppearancePalette.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

// The comparison's lines as a screen reader reads them, where the eye tells a change by its colour.
class TestDiffText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFusionStyle(); }

    // Read as text with each change told; the caret waits at the start, and the caret and selections
    // made by the keyboard or by a screen reader count in the text read.
    void eachChangedLineIsToldAsRemovedOrAdded() {
        TextDiffView view(QStringLiteral("same\nold"), QStringLiteral("same\nnew"));
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTextEdit* edit = view.textEdit();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(dynamic_cast<DiffTextAccessible*>(read));
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Body Changes"));
        QVERIFY(read->state().readOnly && read->state().multiLine);
        QAccessibleTextInterface* text = read->textInterface();
        const QString heard = QStringLiteral("same\nRemoved: old\nAdded: new\n");
        QCOMPARE(text->text(0, text->characterCount()), heard);
        QCOMPARE(read->text(QAccessible::Value), heard);

        const auto lineAtCaret = [&] {
            int start = 0, end = 0;
            return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        };
        QCOMPARE(text->cursorPosition(), 0);
        QCOMPARE(lineAtCaret(), QStringLiteral("same\n"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(lineAtCaret(), QStringLiteral("Removed: old\n"));
        QCOMPARE(text->cursorPosition(), heard.indexOf(QLatin1String("old")));
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        int start = 0, end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(heard.mid(start, end - start), QStringLiteral("o"));

        const int added = int(heard.indexOf(QLatin1String("Added")));
        text->setSelection(0, added, added + int(QStringLiteral("Added: new").size()));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("new"));
        // One look for the whole text: a screen reader reads it in one run.
        QCOMPARE(text->attributes(added, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(0, int(heard.size())));
    }

    // A changed line wrapped at the box's width reads as the lines shown, as a text box's do, so each Down
    // says one: the line at the start, the middle and the end (the line break) of the change is the shown
    // line of the layout there. The word that tells the change starts its first shown line, and every
    // answer is the text between its offsets.
    void wrappedChangesAreReadByShownLines_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("word");
        QTest::newRow("removed") << 1 << QStringLiteral("Removed: ");
        QTest::newRow("added") << 2 << QStringLiteral("Added: ");
    }

    void wrappedChangesAreReadByShownLines() {
        QFETCH(int, line);
        QFETCH(QString, word);
        const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
        const QList<DiffLine> lines{{DiffLineKind::Unchanged, QStringLiteral("same")},
                                    {DiffLineKind::Removed, words},
                                    {DiffLineKind::Added, words.toUpper()},
                                    {DiffLineKind::Unchanged, QStringLiteral("end")}};
        DiffTextEdit edit(lines);
        edit.resize(160, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
        const QString heard = text->text(0, text->characterCount());
        const QTextBlock block = edit.document()->findBlockByNumber(line);
        const QTextLayout* layout = block.layout();
        QVERIFY2(layout->lineCount() > 2, "the change wraps");

        const int changeStart = int(heard.indexOf(word + block.text()));
        QVERIFY(changeStart > 0);
        const int wordsStart = changeStart + int(word.size());
        const int lineBreak = wordsStart + block.length() - 1;
        for (const int offset : {changeStart, (wordsStart + lineBreak) / 2, lineBreak}) {
            const QTextLine shown = layout->lineForTextPosition(std::max(0, offset - wordsStart));
            QString expected = block.text().mid(shown.textStart(), shown.textLength());
            if (shown.lineNumber() == 0)
                expected.prepend(word);
            if (shown.lineNumber() == layout->lineCount() - 1)
                expected.append(QLatin1Char('\n'));
            int start = -1, end = -1;
            const QString answer = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(answer, expected);
            QCOMPARE(text->text(start, end), answer);
            QVERIFY(start <= offset && offset < end);
        }
    }

    // The lines are written a slice at a time; a line not written yet is read whole, its word first, until
    // it is shown.
    void aLineNotWrittenYetIsReadWhole() {
        QList<DiffLine> lines(SlicedTextEdit::firstLines + 50, {DiffLineKind::Unchanged, QStringLiteral("same")});
        const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
        lines.append({DiffLineKind::Added, words});
        DiffTextEdit edit(lines);
        edit.resize(160, 100);
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
        const int middle = text->characterCount() - int(words.size()) / 2;
        int start = -1, end = -1;
        QVERIFY(!edit.isComplete());
        QCOMPARE(text->textAtOffset(middle, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("Added: ") + words + QLatin1Char('\n'));
        edit.show();
        QTRY_VERIFY(edit.isComplete());
        const QString shown = text->textAtOffset(middle, QAccessible::LineBoundary, &start, &end);
        QVERIFY2(shown.size() < words.size() && start <= middle && middle < end, qPrintable(shown));
    }

    // The preview's body begins to be read at its start too, however long it is.
    void thePreviewsBodyIsReadFromItsStart() {
        QStringList lines;
        for (int line = 0; line < 1000; ++line)
            lines.append(QStringLiteral("line %1").arg(line));
        PreviewContentView preview({QStringLiteral("Title"), lines.join(QLatin1Char('\n')), {}, false});
        preview.show();
        auto* body = preview.findChild<QTextEdit*>(QStringLiteral("previewBody"));
        QTRY_VERIFY(preview.isComplete());
        QCOMPARE(body->textCursor().position(), 0);
        QVERIFY(!body->textCursor().hasSelection());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestDiffText)
#include "test_diff_text.moc"
