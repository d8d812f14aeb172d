/*
 * Tests TokenTextView, an editor that shows each brace placeholder of a body as a single U+FFFC
 * token while plainText() keeps the body exactly as written. Each test builds a Fixture, which
 * puts the view in a shown dialog with keyboard focus and spies on plainTextChanged. It then
 * drives the view with simulated keys, the clipboard, the context menu, the accessibility
 * interface or setPlainText. It checks plainText(), the document's raw text, caret positions and
 * how many changes were reported. Expected document text is written with '#' for each token and
 * turned into U+FFFC by withTokens.
 */
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "ui/accessibility/KeyboardContextMenu.h"
#include "ui/editor/TokenTextView.h"
#include "ui/kit/AppearancePalette.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The character the document holds for each token, so a whole placeholder counts as one position
// in document offsets and caret positions.
constexpr QChar token = QChar::ObjectReplacementCharacter;

// The view in a window of its own, shown and holding the keyboard focus, as in the editor.
struct Fixture {
    QDialog window;
    // Owned by the dialog through its parent. Members are built in declaration order, so the view
    // exists before the spy below attaches to it.
    TokenTextView* view = new TokenTextView(&window);
    // Records every reported edit with the full body as its first argument; setPlainText in the
    // constructor leaves it empty, as showsBodyUnchanged checks.
    QSignalSpy changes{view, &TokenTextView::plainTextChanged};

    explicit Fixture(const QString& body = {}) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(500, 300);
        view->setPlainText(body);
        window.show();
        window.activateWindow();
        view->setFocus();
    }

    // What the document shows: the body with every token as one U+FFFC.
    QString shown() const { return view->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'); }
    // A document position, in which a token counts as one character, not a position in the body.
    int caret() const { return view->textCursor().position(); }
    void setCaret(int position) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(position);
        view->setTextCursor(cursor);
    }
    void select(int from, int to) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    }
    // Sends one key event per character, so each character is a separate edit with its own change
    // report.
    void type(const QString& text) { QTest::keyClicks(view, text); }
    // Gives an empty string while no change has been reported, so a test can compare it without
    // first checking the count.
    QString lastChange() const { return changes.isEmpty() ? QString() : changes.last().first().toString(); }
};

QString withTokens(const QString& text) {
    QString result = text;
    return result.replace(u'#', token);
}

} // namespace

// Each test builds its own Fixture; initTestCase runs once before all of them.
class TestTokenTextView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set up once for the whole class, before the first test runs.
    void initTestCase() {
        installFusionStyle();
        KeyboardContextMenu::install();
    }

    // The rows show which text becomes a token: {name} and {{name}}, with blanks allowed around
    // the name but not inside it. Unbalanced or nested braces and quoted JSON keys stay plain
    // text. "{{{name}}}" keeps its outer braces around one token, and a single-brace placeholder
    // may span line breaks.
    void showsBodyUnchanged_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");

        QTest::newRow("double and single") << "Hello {{name}} and {name}" << withTokens("Hello # and #");
        QTest::newRow("blanks inside") << "{{ name }}" << withTokens("#");
        QTest::newRow("two open, one close") << "{{name}"
                                             << "{{name}";
        QTest::newRow("one open, two close") << "{name}}"
                                             << "{name}}";
        QTest::newRow("triple braces") << "{{{name}}}" << withTokens("{#}");
        QTest::newRow("nested singles") << "{{a}{b}}"
                                        << "{{a}{b}}";
        QTest::newRow("double then single") << "{{a}}{b}" << withTokens("##");
        QTest::newRow("blank in name") << "{{first name}}"
                                       << "{{first name}}";
        QTest::newRow("dollar sign") << "${var}" << withTokens("$#");
        QTest::newRow("JSON keys") << "{\"key\": 1, \"other\" :2}"
                                   << "{\"key\": 1, \"other\" :2}";
        QTest::newRow("equal tokens side by side") << "{{a}}{{a}} {b}" << withTokens("## #");
        QTest::newRow("spread over lines") << "{\nx\n}" << withTokens("#");
        QTest::newRow("surrogate pair first") << QString::fromUtf8("😀{a}") << withTokens(QString::fromUtf8("😀#"));
        QTest::newRow("line breaks of every kind") << "a\r\nb\rc{d}\r\n" << withTokens("a\nb\nc#\n");
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0{b}") << withTokens(QString::fromUtf8("a\u00A0#"));
    }

    // Also after an edit, which reads the body back from the document: the body comes back as it was.
    void showsBodyUnchanged() {
        // Typing at the end and deleting again makes the view rebuild the body from the document,
        // which must give back the original characters, including "\r\n" and surrogate pairs.
        QFETCH(QString, body);
        QFETCH(QString, shown);

        Fixture f(body);
        QCOMPARE(f.view->plainText(), body);
        QCOMPARE(f.shown(), shown);
        // Loading the body is not an edit, so nothing has been reported yet.
        QCOMPARE(f.changes.count(), 0);

        f.view->moveCursor(QTextCursor::End);
        f.type("x");
        QCOMPARE(f.view->plainText(), body + "x");
        QTest::keyClick(f.view, Qt::Key_Backspace);
        QCOMPARE(f.view->plainText(), body);
        QCOMPARE(f.lastChange(), body);
        QCOMPARE(f.shown(), shown);
    }

    // While "{{name}}" is typed, every partial state reaches plainText and the signal. The last
    // brace turns the text into one token, and the caret lands behind it at 5: the four characters
    // of "Say " plus the token.
    void typedPlaceholderBecomesOneToken() {
        Fixture f("Say ");
        f.view->moveCursor(QTextCursor::End);
        const QString typed = "{{name}}";
        for (qsizetype i = 0; i < typed.size(); ++i) {
            f.type(typed.at(i));
            QCOMPARE(f.view->plainText(), "Say " + typed.left(i + 1));
            QCOMPARE(f.lastChange(), "Say " + typed.left(i + 1));
        }
        QCOMPARE(f.changes.count(), typed.size());
        QCOMPARE(f.shown(), withTokens("Say #"));
        QCOMPARE(f.caret(), 5);
    }

    // The caret stays where the user was typing when a token forms or falls apart in front of it.
    void caretStaysWhereTyping_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caretAfter");

        // Caret 10 sits behind "Hi {{name}". The '}' completes the placeholder, which collapses
        // into a token at position 3, so the caret is 4 and then 5 after the 'X'.
        QTest::newRow("closing brace before more text")
            << "Hi {{name} and more text" << 10 << "}X"
            << "Hi {{name}}X and more text" << withTokens("Hi #X and more text") << 5;
        QTest::newRow("in front of a token") << "{{a}} end" << 0 << "ab"
                                             << "ab{{a}} end" << withTokens("ab# end") << 2;
        // Position 2 is just in front of the token in "x # y". The added '{' makes "{{a}"
        // unbalanced, so the token falls apart into plain text and the caret stays behind the new
        // brace at 3.
        QTest::newRow("brace in front dissolves the token") << "x {a} y" << 2 << "{"
                                                            << "x {{a} y"
                                                            << "x {{a} y" << 3;
        // Position 1 is behind the token. The extra '}' unbalances it, the text "{a}}" becomes
        // plain, and the caret ends behind the new brace at 4.
        QTest::newRow("brace behind dissolves the token") << "{a} y" << 1 << "}"
                                                          << "{a}} y"
                                                          << "{a}} y" << 4;
        QTest::newRow("between two tokens") << "{a}{b}" << 1 << "and"
                                            << "{a}and{b}" << withTokens("#and#") << 4;
        QTest::newRow("after a token") << "{a}" << 1 << " ok"
                                       << "{a} ok" << withTokens("# ok") << 4;
        // The '{' typed at 0 closes "{a}" into a token that lies behind the caret, so the caret
        // moves to 1, past the token.
        QTest::newRow("opening brace completes a token behind the caret") << "a} b" << 0 << "{"
                                                                          << "{a} b" << withTokens("# b") << 1;
    }

    void caretStaysWhereTyping() {
        QFETCH(QString, body);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, shown);
        QFETCH(int, caretAfter);

        Fixture f(body);
        f.setCaret(caret);
        f.type(typed);
        QCOMPARE(f.view->plainText(), expected);
        QCOMPARE(f.shown(), shown);
        QCOMPARE(f.caret(), caretAfter);
    }

    // Caret 7 is just behind the token in "Hello #!", so one Backspace deletes all ten characters
    // of "{{ name }}" and leaves the caret at 6.
    void backspaceRemovesWholePlaceholder() {
        Fixture f("Hello {{ name }}!");
        f.setCaret(7);
        QTest::keyClick(f.view, Qt::Key_Backspace);
        QCOMPARE(f.view->plainText(), "Hello !");
        QCOMPARE(f.lastChange(), "Hello !");
        QCOMPARE(f.caret(), 6);

        // Backspace in front of a token takes the character, not the token.
        Fixture g("ab{x}");
        // In "ab#" the caret at 2 is in front of the token, so two Backspaces take 'b' and 'a' and
        // the token is untouched.
        g.setCaret(2);
        QTest::keyClick(g.view, Qt::Key_Backspace);
        QTest::keyClick(g.view, Qt::Key_Backspace);
        QCOMPARE(g.view->plainText(), "{x}");
        QCOMPARE(g.caret(), 0);
    }

    // from and to are document positions in "Hello #!" (8 characters); the copied text has each
    // token expanded to its placeholder. "backwards" puts the anchor at 7 and the caret at 2,
    // which gives the same text as the range 2 to 7.
    void copyGivesPlainText_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("copied");

        QTest::newRow("all") << 0 << 8 << "Hello {{ name }}!";
        QTest::newRow("token and after") << 6 << 8 << "{{ name }}!";
        QTest::newRow("token alone") << 6 << 7 << "{{ name }}";
        QTest::newRow("backwards") << 7 << 2 << "llo {{ name }}";
    }

    void copyGivesPlainText() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, copied);

        Fixture f("Hello {{ name }}!");
        f.select(from, to);
        // Cleared first so that text left from an earlier row cannot make the comparison pass.
        QApplication::clipboard()->clear();
        QTest::keyClick(f.view, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), copied);
        // The copy offers plain text only, with no rich text format beside it.
        QCOMPARE(data->formats(), QStringList{"text/plain"});
    }

    void pasteTakesPlainTextOnly() {
        Fixture f("Dear ");
        f.view->moveCursor(QTextCursor::End);

        // A mixed clipboard: HTML with an image, image data, a file URL and plain text holding a
        // stray U+FFFC. The clipboard takes ownership of the QMimeData. Only the plain text may be
        // pasted, without the U+FFFC, and with "\r\n" kept in the body.
        auto* rich = new QMimeData;
        rich->setHtml("<b>Hi</b> <img src=\"file:///etc/hostname\"> {{x}}");
        rich->setImageData(QImage(4, 4, QImage::Format_RGB32));
        rich->setUrls({QUrl::fromLocalFile("/etc/hostname")});
        rich->setText(QString::fromUtf8("Hi \uFFFC{{x}}\r\nbye"));
        QApplication::clipboard()->setMimeData(rich);
        QTest::keyClick(f.view, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(f.view->plainText(), "Dear Hi {{x}}\r\nbye");
        QCOMPARE(f.lastChange(), "Dear Hi {{x}}\r\nbye");
        QCOMPARE(f.shown(), withTokens("Dear Hi #\nbye"));
        // After the paste the caret is at the end of the document.
        QCOMPARE(f.caret(), f.shown().size());
        // No fragment of any block may carry an image format, so nothing from the HTML or image
        // data got into the document.
        for (QTextBlock block = f.view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().isImageFormat());
        }

        // Rich text without a plain-text form is not taken at all.
        auto* htmlOnly = new QMimeData;
        htmlOnly->setHtml("<img src=\"file:///etc/hostname\">");
        htmlOnly->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QApplication::clipboard()->setMimeData(htmlOnly);
        // With no plain-text form on the clipboard there is nothing to paste, and Ctrl+V leaves
        // the body as it was.
        QVERIFY(!f.view->canPaste());
        QTest::keyClick(f.view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.view->plainText(), "Dear Hi {{x}}\r\nbye");
    }

    void pasteOverSelection() {
        Fixture f("a {b} c");
        // Range 2 to 3 is exactly the token "{b}", which the paste replaces with a new token,
        // leaving the caret behind it at 3.
        f.select(2, 3);
        QApplication::clipboard()->setText("{{new}}");
        f.view->paste();
        QCOMPARE(f.view->plainText(), "a {{new}} c");
        QCOMPARE(f.shown(), withTokens("a # c"));
        QCOMPARE(f.caret(), 3);
    }

    // One Ctrl+Z removes all of "there {b}", typed key by key, and restores caret 5, the end of
    // "Hi # ". Ctrl+Shift+Z redoes it.
    void undoRestoresTextWithTokens() {
        Fixture f("Hi {{a}} ");
        QVERIFY(!f.view->isUndoAvailable());
        f.view->moveCursor(QTextCursor::End);
        f.type("there {b}");
        QCOMPARE(f.shown(), withTokens("Hi # there #"));

        QTest::keyClick(f.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.view->plainText(), "Hi {{a}} ");
        QCOMPARE(f.lastChange(), "Hi {{a}} ");
        QCOMPARE(f.shown(), withTokens("Hi # "));
        QCOMPARE(f.caret(), 5);

        QTest::keyClick(f.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.view->plainText(), "Hi {{a}} there {b}");
        QCOMPARE(f.shown(), withTokens("Hi # there #"));

        // A deleted token comes back whole.
        f.setCaret(4);
        QTest::keyClick(f.view, Qt::Key_Backspace);
        QCOMPARE(f.view->plainText(), "Hi  there {b}");
        QTest::keyClick(f.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.view->plainText(), "Hi {{a}} there {b}");
        QCOMPARE(f.shown(), withTokens("Hi # there #"));
        QCOMPARE(f.caret(), 4);

        // A body from outside starts a new history.
        f.view->setPlainText("other");
        QVERIFY(!f.view->isUndoAvailable());
        QTest::keyClick(f.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.view->plainText(), "other");
    }

    // The body's menu, from the pointer or from the keyboard (which opens it with its first item active, the
    // body's own Undo), undoes the body's last edit.
    void contextMenuUndoes_data() {
        // An empty key means the menu is opened by a mouse event; otherwise the named key opens
        // it.
        QTest::addColumn<QString>("key");
        QTest::newRow("pointer") << QString();
        QTest::newRow("Menu key") << QStringLiteral("Menu");
        QTest::newRow("Shift+F10") << QStringLiteral("Shift+F10");
    }

    void contextMenuUndoes() {
        QFETCH(QString, key);
        Fixture f("a {b}");
        // The window must be active before the menu is opened by key or by event.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.view->moveCursor(QTextCursor::End);
        f.type(" c");
        if (key.isEmpty()) {
            // A mouse-reason context menu event at viewport point (10, 10), sent directly rather
            // than through a real click.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                    f.view->viewport()->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(f.view->viewport(), &event);
        } else {
            WidgetProbe::pressMenuKey(f.view, key);
        }
        // Polls, because the menu may become the active popup only after the event loop has run.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The actions are found by object name. Redo must be disabled because nothing has been
        // undone yet.
        auto* undo = menu->findChild<QAction*>("edit-undo");
        auto* redo = menu->findChild<QAction*>("edit-redo");
        QVERIFY(undo && redo);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        if (key.isEmpty()) {
            undo->trigger();
            menu->close();
        } else {
            // A menu opened from the keyboard has Undo active, so Return triggers it.
            QTRY_COMPARE(menu->activeAction(), undo);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        QCOMPARE(f.view->plainText(), "a {b}");
        QCOMPARE(f.shown(), withTokens("a #"));
    }

    // "one #!" is six document positions long, so the caret at the end is 6. Setting the same text
    // again keeps it there. A different body moves the caret to 0 and reports no change.
    void bodyFromOutside() {
        Fixture f("one {a}");
        f.view->moveCursor(QTextCursor::End);
        f.type("!");
        // The editor hands the view's own text back: nothing changes, the caret stays.
        f.view->setPlainText(f.view->plainText());
        QCOMPARE(f.caret(), 6);
        // Another body replaces the contents without reporting it as an edit.
        const int changesBefore = int(f.changes.count());
        f.view->setPlainText("two {{b}} {c}");
        QCOMPARE(f.shown(), withTokens("two # #"));
        QCOMPARE(f.changes.count(), changesBefore);
        QCOMPARE(f.caret(), 0);
        f.view->setPlainText("");
        QCOMPARE(f.shown(), "");
        QCOMPARE(f.view->plainText(), "");
    }

    // A screen reader reads the body as written, each token as its placeholder, and counts the caret,
    // selections, lines and its own edits in that text.
    void screenReaderReadsPlaceholdersAsWritten() {
        // Accessible offsets count the body's characters. Caret 7 in "Hello #" is 6 + 10 = 16 in
        // the body. Body offset 28, where "{who}" starts, maps back to document position 18,
        // because the token and the "\r\n" each take one document position.
        const QString body = QStringLiteral("Hello {{ name }}, write\r\nto {who}");
        Fixture f(body);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(f.view);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QVERIFY(read->state().editable && read->state().multiLine);
        QCOMPARE(read->text(QAccessible::Value), body);
        QAccessibleTextInterface* text = read->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), body.size());
        QCOMPARE(text->text(6, 16), QStringLiteral("{{ name }}"));

        f.setCaret(7); // behind the first token
        QCOMPARE(text->cursorPosition(), 16);
        text->setCursorPosition(int(body.indexOf(u"{who}")));
        QCOMPARE(f.caret(), 18);
        // Body range 6 to 18 is "{{ name }}, ", which is document text "#, ".
        text->setSelection(0, 6, 18);
        QCOMPARE(f.view->textCursor().selectedText(), withTokens("#, "));
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(6, 18));
        // A line ends with its line break, as written.
        QCOMPARE(text->textAtOffset(8, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("Hello {{ name }}, write\r\n"));
        QCOMPARE(text->textAfterOffset(8, QAccessible::LineBoundary, &start, &end), QStringLiteral("to {who}"));
        // Offset 10 lies inside the placeholder, and the word found there is "name", not the whole
        // token.
        QCOMPARE(text->textAtOffset(10, QAccessible::WordBoundary, &start, &end), QStringLiteral("name"));
        // The word at the very end, which a screen reader asks for as the caret leaves it by words.
        f.view->setPlainText(QStringLiteral("tone code"));
        // Offset 9 is the end of "tone code"; the word before it, spanning 5 to 9, is returned
        // rather than nothing.
        QCOMPARE(text->textAtOffset(9, QAccessible::WordBoundary, &start, &end), QStringLiteral("code"));
        QCOMPARE(std::pair(start, end), std::pair(5, 9));
        f.view->setPlainText(body);

        // An edit through it goes in as typed text does: a placeholder becomes a token.
        read->editableTextInterface()->replaceText(0, 5, QStringLiteral("{{greeting}}"));
        QCOMPARE(f.view->plainText(), QStringLiteral("{{greeting}} {{ name }}, write\r\nto {who}"));
        QCOMPARE(f.lastChange(), f.view->plainText());
        QCOMPARE(f.shown(), withTokens("# #, write\nto #"));
    }

    // Return and Ctrl+S are the editor's (its default button and its save shortcut); Shift+Return starts
    // a new line.
    void returnGoesToTheWindow() {
        // Return goes to the dialog's default button instead of inserting a line, and Ctrl+S
        // reaches the window's shortcut; neither changes the body.
        Fixture f("body");
        auto* save = new QPushButton("Save", &f.window);
        save->setDefault(true);
        f.window.layout()->addWidget(save);
        QSignalSpy saved(save, &QPushButton::clicked);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.view->setFocus();
        f.view->moveCursor(QTextCursor::End);

        QTest::keyClick(f.view, Qt::Key_Return);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(f.view->plainText(), "body");

        QShortcut saveShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &f.window);
        QSignalSpy shortcut(&saveShortcut, &QShortcut::activated);
        QTest::keyClick(f.view, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(shortcut.count(), 1);
        QCOMPARE(f.view->plainText(), "body");

        // Shift+Return inserts a bare "\n" into the body, not "\r\n".
        QTest::keyClick(f.view, Qt::Key_Return, Qt::ShiftModifier);
        f.type("{x}");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(f.view->plainText(), "body\n{x}");
        QCOMPARE(f.shown(), withTokens("body\n#"));
    }

    // The cursor rectangles at positions 2 and 3 enclose the token. Its width is the name measured
    // in tokenNameFont, rounded up, plus a fixed 28 pixels, and its height is the view font's line
    // height.
    void tokenSize() {
        Fixture f("ab{{placeholder}}cd");
        const QRect before = f.view->cursorRect([&] {
            QTextCursor cursor(f.view->document());
            cursor.setPosition(2);
            return cursor;
        }());
        const QRect after = f.view->cursorRect([&] {
            QTextCursor cursor(f.view->document());
            cursor.setPosition(3);
            return cursor;
        }());
        const qreal nameWidth = QFontMetricsF(f.view->tokenNameFont()).horizontalAdvance("placeholder");
        QCOMPARE(after.left() - before.left(), int(std::ceil(nameWidth)) + 28);
        QCOMPARE(f.view->tokenHeight(), QFontMetricsF(f.view->font()).height());
    }

    // A token keeps its line as high as a line of plain text, wherever it stands and whatever stands
    // beside it; the text around it keeps its baseline.
    void tokensKeepTheLineHeight() {
        // Block 0 is plain text and sets the reference line height and ascent. Blocks 1 to 3 hold
        // a token beside text, a token alone, and tokens of both kinds beside descenders ("gy_");
        // each must match that height.
        Fixture f("plain words\n{{name}} and text\n{{name}}\nText {{a}} {b} gy_");
        const QTextBlock plain = f.view->document()->findBlockByNumber(0);
        const qreal height = plain.layout()->lineAt(0).height();
        const qreal ascent = plain.layout()->lineAt(0).ascent();
        for (int number = 1; number < 4; ++number) {
            const QTextLine line = f.view->document()->findBlockByNumber(number).layout()->lineAt(0);
            QCOMPARE(line.height(), height);
            if (number != 2) // a line of a token alone has no text baseline to keep
                QCOMPARE(line.ascent(), ascent);
        }
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestTokenTextView)
#include "test_token_text_view.moc"
