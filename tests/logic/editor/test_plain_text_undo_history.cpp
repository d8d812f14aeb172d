/*
 * Tests an undo history for plain text. The helpers play keystrokes one at a time and pass each
 * before and after text to `recordEdit` along with the caret that follows. The tests then check
 * how keystrokes are grouped into undo steps: a run of typing or of backspaces is one step, while
 * typing somewhere else or a paste starts a new step. They also check that a new edit clears redo,
 * and that undo given text the history did not record clears everything.
 */
#include "TestEnvironment.h"
#include "logic/editor/PlainTextUndoHistory.h"

namespace {

// Types text one character at a time at a plain offset, recording each keystroke.
QString typeAt(PlainTextUndoHistory& history, QString text, qsizetype at, const QString& typed) {
    // The caret recorded is the one after the inserted character. Typing "there" at 3 into "Hi "
    // records carets 4, 5, 6, 7 and 8.
    for (const QChar c : typed) {
        const QString before = text;
        text.insert(at, c);
        history.recordEdit(before, text, ++at);
    }
    return text;
}

// Each pass removes the character before the caret and records the lowered caret. Starting at 11
// in "Hello {{a}} world", five passes remove positions 10 down to 6, the whole "{{a}}", which
// leaves "Hello  world".
QString backspaceAt(PlainTextUndoHistory& history, QString text, qsizetype at, int times) {
    for (int i = 0; i < times; ++i) {
        const QString before = text;
        text.remove(--at, 1);
        history.recordEdit(before, text, at);
    }
    return text;
}

} // namespace

class TestPlainTextUndoHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedRunIsOneStep() {
        PlainTextUndoHistory history;
        const QString text = typeAt(history, "Hi ", 3, "there");
        QCOMPARE(text, "Hi there");

        // `undo` takes the current text and returns an optional text and caret. One call undoes
        // all five keystrokes.
        const auto undone = history.undo(text);
        QVERIFY(undone);
        QCOMPARE(undone->text, "Hi ");
        QCOMPARE(undone->caret, 3);
        QVERIFY(!history.canUndo());

        // The caret comes back at the end of the run: 3 + 5 = 8.
        const auto redone = history.redo(undone->text);
        QVERIFY(redone);
        QCOMPARE(redone->text, "Hi there");
        QCOMPARE(redone->caret, 8);
    }

    void backspacesAreOneStep() {
        PlainTextUndoHistory history;
        const QString text = backspaceAt(history, "Hello {{a}} world", 11, 5);
        QCOMPARE(text, "Hello  world");
        const auto undone = history.undo(text);
        QVERIFY(undone);
        QCOMPARE(undone->text, "Hello {{a}} world");
        QCOMPARE(undone->caret, 11);
    }

    void typingElsewhereStartsAStep() {
        PlainTextUndoHistory history;
        QString text = typeAt(history, "", 0, "ab");
        // The previous caret was 2, so typing at 0 does not continue the run, and two undos are
        // needed.
        text = typeAt(history, text, 0, "X");
        QCOMPARE(text, "Xab");
        auto undone = history.undo(text);
        QCOMPARE(undone->text, "ab");
        undone = history.undo(undone->text);
        QCOMPARE(undone->text, "");
    }

    void pasteStandsAlone() {
        PlainTextUndoHistory history;
        QString text = typeAt(history, "", 0, "ab");
        // The last argument marks the edit as a paste. The "c" typed right after it still forms
        // its own step, so three undos lead back to "".
        history.recordEdit(text, "ab{x}", 5, true);
        text = typeAt(history, "ab{x}", 5, "c");
        auto undone = history.undo(text);
        QCOMPARE(undone->text, "ab{x}");
        undone = history.undo(undone->text);
        QCOMPARE(undone->text, "ab");
        undone = history.undo(undone->text);
        QCOMPARE(undone->text, "");
    }

    // Typing "a" behind "xa" reads the same as typing it behind "x"; the caret tells them apart, so
    // undo puts the caret back where the typing began.
    void caretPlacesAnAmbiguousEdit() {
        PlainTextUndoHistory history;
        // "xay" becomes "xaaay". Comparing texts alone could place the insertion at 1, 2 or 3.
        const QString text = typeAt(history, "xay", 1, "aa");
        QCOMPARE(text, "xaaay");
        const auto undone = history.undo(text);
        QCOMPARE(undone->text, "xay");
        QCOMPARE(undone->caret, 1);
    }

    void newEditDropsRedo() {
        PlainTextUndoHistory history;
        QString text = typeAt(history, "", 0, "ab");
        text = history.undo(text)->text;
        QVERIFY(history.canRedo());
        typeAt(history, text, 0, "c");
        QVERIFY(!history.canRedo());
        // Once redo is cleared, a redo call returns an empty optional.
        QVERIFY(!history.redo("c"));
    }

    void textOutOfStepDropsHistory() {
        PlainTextUndoHistory history;
        typeAt(history, "", 0, "abc");
        // The history last saw "abc". A mismatched text makes `undo` return nothing and empties
        // both stacks.
        QVERIFY(!history.undo("something else"));
        QVERIFY(!history.canUndo());
        QVERIFY(!history.canRedo());
    }
};

CORVANTHINE_TEST_MAIN(TestPlainTextUndoHistory)
#include "test_plain_text_undo_history.moc"
