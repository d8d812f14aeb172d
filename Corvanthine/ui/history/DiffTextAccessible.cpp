#include "ui/history/DiffTextAccessible.h"

#include "ui/history/DiffTextEdit.h"
#include "ui/kit/AccessibleTextBoundaries.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollArea>
#include <QTextCursor>

namespace {

constexpr int caretOffset = -2;

QAccessibleInterface* diffTextFactory(const QString&, QObject* object) {
    auto* edit = qobject_cast<DiffTextEdit*>(object);
    return edit ? new DiffTextAccessible(edit) : nullptr;
}

} // namespace

void DiffTextAccessible::install() {
    QAccessible::installFactory(diffTextFactory);
}

DiffTextAccessible::DiffTextAccessible(DiffTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
    , m_reading(edit->lines()) {}

DiffTextEdit* DiffTextAccessible::edit() const {
    return static_cast<DiffTextEdit*>(widget());
}

int DiffTextAccessible::resolved(int offset) const {
    return offset == caretOffset ? cursorPosition() : offset;
}

void* DiffTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DiffTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

QString DiffTextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return m_reading.text();
    return QAccessibleWidget::text(type);
}

void DiffTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = edit()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = readOffset(cursor.selectionStart());
    *endOffset = readOffset(cursor.selectionEnd());
}

int DiffTextAccessible::selectionCount() const {
    return edit()->textCursor().hasSelection() ? 1 : 0;
}

void DiffTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DiffTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = edit()->textCursor();
    cursor.clearSelection();
    edit()->setTextCursor(cursor);
}

void DiffTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = edit()->textCursor();
    const int end = edit()->document()->characterCount() - 1;
    cursor.setPosition(qMin(shownPosition(startOffset), end));
    cursor.setPosition(qMin(shownPosition(endOffset), end), QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
}

int DiffTextAccessible::cursorPosition() const {
    return readOffset(edit()->textCursor().position());
}

void DiffTextAccessible::setCursorPosition(int position) {
    setSelection(0, position, position);
}

QString DiffTextAccessible::text(int startOffset, int endOffset) const {
    const QString& text = m_reading.text();
    startOffset = qBound(0, startOffset, int(text.size()));
    endOffset = qBound(startOffset, endOffset, int(text.size()));
    return text.mid(startOffset, endOffset - startOffset);
}

QString DiffTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    const QString& text = m_reading.text();
    return AccessibleTextBoundaries::textOf(
        text, AccessibleTextBoundaries::before(text, resolved(offset), boundaryType), startOffset, endOffset);
}

QString DiffTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    const QString& text = m_reading.text();
    return AccessibleTextBoundaries::textOf(text, AccessibleTextBoundaries::after(text, resolved(offset), boundaryType),
                                            startOffset, endOffset);
}

QString DiffTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    const QString& text = m_reading.text();
    return AccessibleTextBoundaries::textOf(text, AccessibleTextBoundaries::at(text, resolved(offset), boundaryType),
                                            startOffset, endOffset);
}

int DiffTextAccessible::characterCount() const {
    return int(m_reading.text().size());
}

QRect DiffTextAccessible::characterRect(int offset) const {
    QTextCursor cursor(edit()->document());
    cursor.setPosition(qMin(shownPosition(offset), edit()->document()->characterCount() - 1));
    QRect rect = edit()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = edit()->cursorRect(cursor);
    if (next.top() == rect.top() && next.left() > rect.left())
        rect.setRight(next.left() - 1);
    else
        rect.setWidth(edit()->fontMetrics().averageCharWidth());
    return {edit()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int DiffTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit()->viewport()->mapFromGlobal(point);
    if (!edit()->viewport()->rect().contains(local))
        return -1;
    const int position = edit()->document()->documentLayout()->hitTest(local, Qt::ExactHit);
    return position < 0 ? -1 : readOffset(position);
}

void DiffTextAccessible::scrollToSubstring(int startIndex, int) {
    // The text is as tall as its lines and never scrolls itself: the pane around it does.
    QTextCursor cursor(edit()->document());
    cursor.setPosition(qMin(shownPosition(startIndex), edit()->document()->characterCount() - 1));
    const QPoint place = edit()->cursorRect(cursor).center();
    for (QWidget* above = edit()->parentWidget(); above; above = above->parentWidget()) {
        if (auto* pane = qobject_cast<QScrollArea*>(above); pane && pane->widget()) {
            const QPoint inPane = edit()->viewport()->mapTo(pane->widget(), place);
            pane->ensureVisible(inPane.x(), inPane.y());
            return;
        }
    }
}

QString DiffTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One look for a screen reader: the change each line makes is in its words.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
