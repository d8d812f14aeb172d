#pragma once

#include "ui/accessibility/AccessiblePlainText.h"

#include <QAccessibleWidget>

class QAbstractScrollArea;
class QTextBlock;
class QTextCursor;
class QTextDocument;

// A text box of several lines as a screen reader reads it: every QTextEdit and QPlainTextEdit (the
// version history's texts, the fill-in sheet's values, those of Qt's own dialogs), read as
// AccessiblePlainText from its document's text, with its caret, selection, places on screen and edits,
// and its lines as shown, wrapped at the box's width. Qt 6.4's own interface answers a question at -1,
// -2 or past the end from wherever the caret is, and finds words by rules of its own.
//
// A box whose document holds other than its text (the prompt body, whose tokens each stand for a
// placeholder) says how its offsets map to the document's positions and how an edit goes in.
class TextDocumentAccessible : public QAccessibleWidget,
                               public AccessiblePlainText,
                               public QAccessibleEditableTextInterface {
public:
    // Has every QTextEdit and QPlainTextEdit read so, except those of a class read another way.
    static void install();

    // `edit` is a QTextEdit or a QPlainTextEdit.
    explicit TextDocumentAccessible(QAbstractScrollArea* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    using AccessiblePlainText::text;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Refused while the box is read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    // The document's text, each paragraph's end and each line break in one a "\n".
    QString plainText() const override;
    AccessibleTextBoundaries::ShownLineAt shownLines() const override;

    // Where a position of the document is in the plain text, and where a plain offset is in the document;
    // one for one unless the document holds other than its text.
    virtual int plainOffset(int documentPosition) const;
    virtual int documentPosition(int plainOffset) const;
    // Puts `text` in place of the plain text from `start` to `end`, as typed text goes in.
    virtual void replacePlainText(int start, int end, const QString& text);
    // The document position of the character that holds a plain offset (of a token, for any offset in
    // the placeholder it stands for).
    virtual int characterPosition(int offset) const;

    // The line as shown that holds a position of `block`, as positions of the document, without the
    // paragraph's line break; the whole block while it is not laid out.
    static AccessibleTextBoundaries::Range shownLine(const QTextBlock& block, int position);

    QAbstractScrollArea* edit() const;
    QTextDocument* document() const;
    bool isReadOnly() const;

private:
    // The shown line that holds the character at a plain offset, with its line break.
    AccessibleTextBoundaries::Range lineAround(int offset) const;
    // The box of the character at a document position, in the viewport's coordinates.
    QRect characterBox(int position) const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor& cursor);
};
