#include "TestEnvironment.h"
#include "ui/history/DiffTextAccessible.h"
#include "ui/history/PreviewContentView.h"
#include "ui/history/TextDiffView.h"
#include "ui/kit/AppearancePalette.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTextEdit>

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
