#include "ui/editor/TokenTextAccessible.h"

#include "ui/editor/TokenTextView.h"
#include "ui/kit/AccessibleTextBoundaries.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

QAccessibleInterface* tokenTextFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<TokenTextView*>(object);
    return view ? new TokenTextAccessible(view) : nullptr;
}

// The document position of the character that holds a plain offset: a token for any offset in its
// placeholder text.
int documentPositionAt(const TokenizedText& text, int offset) {
    qsizetype position = text.documentPosition(offset);
    if (position > 0 && text.plainOffset(position) > offset)
        --position;
    return int(position);
}

} // namespace

void TokenTextAccessible::install() {
    QAccessible::installFactory(tokenTextFactory);
}

TokenTextAccessible::TokenTextAccessible(TokenTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

TokenTextView* TokenTextAccessible::view() const {
    return static_cast<TokenTextView*>(widget());
}

void* TokenTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TokenTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = view()->isReadOnly();
    state.editable = !view()->isReadOnly();
    return state;
}

QString TokenTextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return view()->readDocument().plainText();
    return QAccessibleWidget::text(type);
}

void TokenTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = view()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    const TokenizedText text = view()->readDocument();
    *startOffset = int(text.plainOffset(cursor.selectionStart()));
    *endOffset = int(text.plainOffset(cursor.selectionEnd()));
}

int TokenTextAccessible::selectionCount() const {
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void TokenTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TokenTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = view()->textCursor();
    cursor.clearSelection();
    view()->setTextCursor(cursor);
}

void TokenTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const TokenizedText text = view()->readDocument();
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(int(text.documentPosition(startOffset)));
    cursor.setPosition(int(text.documentPosition(endOffset)), QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

int TokenTextAccessible::cursorPosition() const {
    return int(view()->readDocument().plainOffset(view()->textCursor().position()));
}

void TokenTextAccessible::setCursorPosition(int position) {
    setSelection(0, position, position);
}

QString TokenTextAccessible::text(int startOffset, int endOffset) const {
    const QString plain = view()->readDocument().plainText();
    startOffset = qBound(0, startOffset, int(plain.size()));
    endOffset = qBound(startOffset, endOffset, int(plain.size()));
    return plain.mid(startOffset, endOffset - startOffset);
}

int TokenTextAccessible::characterCount() const {
    return int(view()->readDocument().plainText().size());
}

std::pair<int, int> TokenTextAccessible::lineAround(int offset) const {
    const TokenizedText text = view()->readDocument();
    const int position = documentPositionAt(text, offset);
    const QTextBlock block = view()->document()->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    int start = block.position();
    int end = blockEnd;
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid()) {
            start = block.position() + line.textStart();
            end = start + line.textLength();
        }
    }
    // A paragraph's last line ends with its line break, which is one character of the document.
    if (end >= blockEnd && block.next().isValid())
        end = blockEnd + 1;
    return {int(text.plainOffset(start)), int(text.plainOffset(end))};
}

QString TokenTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        const QString plain = view()->readDocument().plainText();
        return AccessibleTextBoundaries::textOf(plain, AccessibleTextBoundaries::at(plain, offset, boundaryType),
                                                startOffset, endOffset);
    }
    std::tie(*startOffset, *endOffset) = lineAround(offset);
    return text(*startOffset, *endOffset);
}

QString TokenTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                              int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        const QString plain = view()->readDocument().plainText();
        return AccessibleTextBoundaries::textOf(plain, AccessibleTextBoundaries::before(plain, offset, boundaryType),
                                                startOffset, endOffset);
    }
    const int lineStart = lineAround(offset).first;
    if (lineStart == 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(lineStart - 1, boundaryType, startOffset, endOffset);
}

QString TokenTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        const QString plain = view()->readDocument().plainText();
        return AccessibleTextBoundaries::textOf(plain, AccessibleTextBoundaries::after(plain, offset, boundaryType),
                                                startOffset, endOffset);
    }
    const int lineEnd = lineAround(offset).second;
    if (lineEnd >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    return textAtOffset(lineEnd, boundaryType, startOffset, endOffset);
}

QRect TokenTextAccessible::characterRect(int offset) const {
    const TokenizedText text = view()->readDocument();
    const int position = documentPositionAt(text, offset);
    QTextCursor cursor(view()->document());
    cursor.setPosition(position);
    QRect rect = view()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = view()->cursorRect(cursor);
    if (next.top() == rect.top() && next.left() > rect.left())
        rect.setRight(next.left() - 1);
    else
        rect.setWidth(view()->fontMetrics().averageCharWidth());
    return {view()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int TokenTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    const QPoint scrolled(view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value());
    const int position = view()->document()->documentLayout()->hitTest(local + scrolled, Qt::ExactHit);
    return position < 0 ? -1 : int(view()->readDocument().plainOffset(position));
}

void TokenTextAccessible::scrollToSubstring(int startIndex, int) {
    QTextCursor cursor(view()->document());
    cursor.setPosition(documentPositionAt(view()->readDocument(), startIndex));
    const QRect rect = view()->cursorRect(cursor);
    if (!view()->viewport()->rect().contains(rect))
        view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->value() + rect.top());
}

QString TokenTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void TokenTextAccessible::deleteText(int startOffset, int endOffset) {
    view()->replacePlainText(startOffset, endOffset, QString());
}

void TokenTextAccessible::insertText(int offset, const QString& text) {
    view()->replacePlainText(offset, offset, text);
}

void TokenTextAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    view()->replacePlainText(startOffset, endOffset, text);
}
