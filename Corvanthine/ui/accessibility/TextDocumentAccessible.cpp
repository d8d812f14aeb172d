/*
 * Reads a QTextEdit or QPlainTextEdit to a screen reader through plain offsets. Its text is the
 * document's, with paragraph and line separators turned into newlines. Every caret, selection,
 * rectangle and edit request goes through plainOffset and documentPosition, which a subclass may
 * override when its document holds tokens. onEdit sends each call to whichever of the two edit
 * classes the widget is. Lines are given as laid out, so AccessiblePlainText's boundary search
 * sees a wrapped paragraph as several lines.
 */
#include "ui/accessibility/TextDocumentAccessible.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <type_traits>

namespace {

// QTextEdit and QPlainTextEdit have the same functions for their documents, but no class that declares them.
template <typename Act> decltype(auto) onEdit(QWidget* widget, Act act) {
    // Anything that is not a QTextEdit is taken to be a QPlainTextEdit; the factory makes this
    // interface only for those two class names.
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return act(edit);
    return act(static_cast<QPlainTextEdit*>(widget));
}

QAccessibleInterface* textDocumentFactory(const QString& className, QObject* object) {
    // Asked at the level of Qt's own classes, after a class of the application that is read otherwise.
    if (className != QLatin1String("QTextEdit") && className != QLatin1String("QPlainTextEdit"))
        return nullptr;
    // At either of the two names above, the object is a QTextEdit or a QPlainTextEdit, both
    // QAbstractScrollArea, so the static cast holds.
    return new TextDocumentAccessible(static_cast<QAbstractScrollArea*>(object));
}

} // namespace

void TextDocumentAccessible::install() {
    QAccessible::installFactory(textDocumentFactory);
}

TextDocumentAccessible::TextDocumentAccessible(QAbstractScrollArea* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QAbstractScrollArea* TextDocumentAccessible::edit() const {
    return static_cast<QAbstractScrollArea*>(widget());
}

QTextDocument* TextDocumentAccessible::document() const {
    return onEdit(widget(), [](auto* edit) { return edit->document(); });
}

bool TextDocumentAccessible::isReadOnly() const {
    return onEdit(widget(), [](auto* edit) { return edit->isReadOnly(); });
}

QTextCursor TextDocumentAccessible::textCursor() const {
    return onEdit(widget(), [](auto* edit) { return edit->textCursor(); });
}

void TextDocumentAccessible::setTextCursor(const QTextCursor& cursor) {
    onEdit(widget(), [&cursor](auto* edit) { edit->setTextCursor(cursor); });
}

void* TextDocumentAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextDocumentAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    // Read-only and editable follow the box's read-only flag as it is when the state is asked, so
    // they change with it.
    state.readOnly = isReadOnly();
    state.editable = !isReadOnly();
    return state;
}

QString TextDocumentAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(type);
}

QString TextDocumentAccessible::plainText() const {
    // Each separator is one character, and so is its replacement, so the text keeps its length and
    // every offset stays in place.
    QString text = document()->toRawText();
    std::replace_if(
        text.begin(), text.end(),
        [](QChar character) { return character == QChar::ParagraphSeparator || character == QChar::LineSeparator; },
        QChar(QLatin1Char('\n')));
    return text;
}

int TextDocumentAccessible::plainOffset(int documentPosition) const {
    // Clamped to 0...characterCount()-1, where the top value is the caret place after the last
    // character. For a document holding "ab", characterCount() is 3 because the final paragraph
    // separator counts, so 5 becomes 2 and -1 becomes 0.
    return std::clamp(documentPosition, 0, document()->characterCount() - 1);
}

int TextDocumentAccessible::documentPosition(int plainOffset) const {
    return std::clamp(plainOffset, 0, document()->characterCount() - 1);
}

int TextDocumentAccessible::characterPosition(int offset) const {
    // If the position that an offset maps to starts past that offset in plain text, the offset
    // lies inside the character before it (a token's placeholder), and the step back picks that
    // character. With the one-for-one mapping this never happens.
    int position = documentPosition(offset);
    if (position > 0 && plainOffset(position) > offset)
        --position;
    return position;
}

AccessibleTextBoundaries::ShownLineAt TextDocumentAccessible::shownLines() const {
    return [this](int offset) { return lineAround(offset); };
}

AccessibleTextBoundaries::Range TextDocumentAccessible::shownLine(const QTextBlock& block, int position) {
    // block.length() counts the paragraph's separator, so blockEnd is that separator's position: a
    // block at 10 of length 6 holds text 10...14 and ends at 15.
    const int blockEnd = block.position() + block.length() - 1;
    // A block not laid out yet (a plain text box lays out what it shows) is one line.
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        // lineForTextPosition takes a position within the block, hence the subtraction; an invalid
        // line falls through to the whole block.
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid()) {
            const int start = block.position() + line.textStart();
            // The end is exclusive: start plus the line's length, with no separator.
            return {start, start + line.textLength()};
        }
    }
    return {block.position(), blockEnd};
}

AccessibleTextBoundaries::Range TextDocumentAccessible::lineAround(int offset) const {
    const int position = characterPosition(offset);
    const QTextBlock block = document()->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    AccessibleTextBoundaries::Range line = shownLine(block, position);
    // A paragraph's last line ends with its line break, which is one character of the document.
    if (line.end >= blockEnd && block.next().isValid())
        line.end = blockEnd + 1;
    // Mapped back from document positions to plain offsets for the caller.
    return {plainOffset(line.start), plainOffset(line.end)};
}

void TextDocumentAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = textCursor();
    // The cursor holds the only selection; any other index, or a cursor without a selection, gives
    // 0...0.
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = plainOffset(cursor.selectionStart());
    *endOffset = plainOffset(cursor.selectionEnd());
}

int TextDocumentAccessible::selectionCount() const {
    return textCursor().hasSelection() ? 1 : 0;
}

void TextDocumentAccessible::addSelection(int startOffset, int endOffset) {
    // Adding a selection replaces the one the cursor holds.
    setSelection(0, startOffset, endOffset);
}

void TextDocumentAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    // textCursor() returns a copy, so the changed cursor must be set back for the box to show it.
    setTextCursor(cursor);
}

void TextDocumentAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = textCursor();
    // The anchor goes at the start and the position at the end, so a start after the end gives a
    // backward selection. Equal offsets leave only a caret, which is what setCursorPosition relies
    // on.
    cursor.setPosition(documentPosition(startOffset));
    cursor.setPosition(documentPosition(endOffset), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int TextDocumentAccessible::cursorPosition() const {
    return plainOffset(textCursor().position());
}

void TextDocumentAccessible::setCursorPosition(int position) {
    setSelection(0, position, position);
}

QRect TextDocumentAccessible::characterBox(int position) const {
    // The rectangle runs from the caret rectangle before the character to the one after it. When
    // the next caret is not to the right on the same top (at a wrap or a paragraph's end), the
    // width falls back to the font's average character width.
    QTextCursor cursor(document());
    cursor.setPosition(position);
    const auto caretBox = [this](const QTextCursor& at) {
        return onEdit(widget(), [&at](auto* edit) { return edit->cursorRect(at); });
    };
    QRect box = caretBox(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = caretBox(cursor);
    if (next.top() == box.top() && next.left() > box.left())
        box.setRight(next.left() - 1);
    else
        box.setWidth(edit()->fontMetrics().averageCharWidth());
    return box;
}

QRect TextDocumentAccessible::characterRect(int offset) const {
    // An offset outside 0...characterCount()-1 has no character and gets an empty QRect.
    if (offset < 0 || offset >= characterCount())
        return {};
    const QRect box = characterBox(characterPosition(offset));
    // cursorRect is in viewport coordinates, so the rectangle is moved from the viewport to global
    // screen coordinates.
    return {edit()->viewport()->mapToGlobal(box.topLeft()), box.size()};
}

int TextDocumentAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit()->viewport()->mapFromGlobal(point);
    if (!edit()->viewport()->rect().contains(local))
        return -1;
    // The caret's place nearest the point lies before or after the character under it, if any.
    const int nearest = onEdit(widget(), [&local](auto* edit) { return edit->cursorForPosition(local).position(); });
    // characterCount()-1 is the caret place after the last character, so the last real character
    // is at -2: position 1 ('b') in "ab".
    const int last = document()->characterCount() - 2;
    // The caret place nearest the point is either before or after the character under it, so
    // trying nearest and nearest-1, each against its own rectangle, finds that character.
    for (const int position : {nearest, nearest - 1}) {
        if (position >= 0 && position <= last && characterBox(position).contains(local))
            return plainOffset(position);
    }
    return -1;
}

void TextDocumentAccessible::scrollToSubstring(int startIndex, int) {
    QTextCursor cursor(document());
    cursor.setPosition(characterPosition(startIndex));
    const QRect box = characterBox(cursor.position());
    // Scrolls only when the character's rectangle is not already wholly inside the viewport.
    if (edit()->viewport()->rect().contains(box))
        return;
    QScrollBar* bar = edit()->verticalScrollBar();
    onEdit(widget(), [&]([[maybe_unused]] auto* edit) {
        // A plain text box scrolls by lines, a rich one by pixels.
        if constexpr (std::is_same_v<decltype(edit), QPlainTextEdit*>) {
            const QTextLayout* layout = cursor.block().layout();
            const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
            // The bar's value is a line number: the block's first line number plus the line's
            // number within the block (0 if the block is not laid out), which brings that line to
            // the top.
            bar->setValue(cursor.block().firstLineNumber() + (line.isValid() ? line.lineNumber() : 0));
        } else {
            // box.top() is the character's distance in pixels from the viewport's top, so adding
            // it to the value brings the character's top to the top.
            bar->setValue(bar->value() + box.top());
        }
    });
}

void TextDocumentAccessible::replacePlainText(int start, int end, const QString& text) {
    // A cursor of its own, separate from the box's cursor, selects the range; insertText replaces
    // the selection, or simply inserts when start equals end.
    QTextCursor cursor(document());
    cursor.setPosition(documentPosition(start));
    cursor.setPosition(documentPosition(end), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TextDocumentAccessible::deleteText(int startOffset, int endOffset) {
    // While the box is read-only the request is dropped silently: nothing changes and nothing is
    // reported.
    if (!isReadOnly())
        replacePlainText(startOffset, endOffset, QString());
}

void TextDocumentAccessible::insertText(int offset, const QString& text) {
    if (!isReadOnly())
        replacePlainText(offset, offset, text);
}

void TextDocumentAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!isReadOnly())
        replacePlainText(startOffset, endOffset, text);
}
