/*
 * Gives each QLineEdit a screen reader interface: a factory makes one for each line edit, and that
 * one object answers as widget, text and editable text through interface_cast. Reads of value,
 * state, selection, caret and character boxes come from the field, and plainText hands
 * AccessiblePlainText the text it reads. Writes go back to the field, and an edit of part of the
 * text sets the whole text anew.
 */
#include "ui/accessibility/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace {

// Null for any object that is not a line edit, which leaves it to Qt's other factories.
QAccessibleInterface* lineEditFactory(const QString&, QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

} // namespace

void LineEditAccessible::install() {
    QAccessible::installFactory(lineEditFactory);
}

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

// Empty in every echo mode but Normal: Password, NoEcho and PasswordEchoOnEdit all hide the text.
QString LineEditAccessible::plainText() const {
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = lineEdit()->isReadOnly();
    state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

// Value is the text, or one '*' per character when hidden ('abc' reads '***'), or nothing for
// NoEcho. A text still empty falls to Qt's own, and an empty description to the placeholder.
QString LineEditAccessible::text(QAccessible::Text type) const {
    QString text;
    if (type == QAccessible::Value) {
        const QLineEdit::EchoMode echo = lineEdit()->echoMode();
        if (echo == QLineEdit::Normal)
            text = lineEdit()->text();
        else if (echo != QLineEdit::NoEcho)
            text = QString(lineEdit()->text().size(), QLatin1Char('*'));
    }
    if (text.isEmpty())
        text = QAccessibleWidget::text(type);
    if (text.isEmpty() && type == QAccessible::Description)
        text = lineEdit()->placeholderText();
    return text;
}

// Types other than Value go to Qt's own. The validator may change the text in place; only what it
// finds Acceptable is set, and otherwise the field stays as it was.
void LineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    QString accepted = text;
    int position = 0;
    if (const QValidator* validator = lineEdit()->validator();
        validator && validator->validate(accepted, position) != QValidator::Acceptable)
        return;
    lineEdit()->setText(accepted);
}

// A line edit has one selection at most, index 0; any other index, or no selection, gives 0 to 0.
void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

// The end offset becomes a length: 2 to 5 selects 3 characters.
void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(position);
}

int LineEditAccessible::characterCount() const {
    return int(lineEdit()->text().size());
}

// Empty outside the text, and for every hidden field, since its plainText is empty. The x moves
// from the caret's box by the width of the text between the caret and the offset: caret at x 40
// after 3 characters 24 wide, offset 5 after 40, gives x 56.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString text = plainText();
    if (offset < 0 || offset >= text.size())
        return {};
    // Measured from the caret, which the field places after its own scrolling and margins.
    const QFontMetrics metrics(lineEdit()->font());
    const QRect caret = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = metrics.horizontalAdvance(text.left(lineEdit()->cursorPosition()));
    const int x = caret.x() + metrics.horizontalAdvance(text.left(offset)) - caretX;
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    return {lineEdit()->mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height())};
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

// The caret goes to the end first and then to the start, so the field scrolls toward both and
// leaves the caret at the start.
void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

// The span from start to end is taken as a length.
void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    lineEdit()->setText(lineEdit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    lineEdit()->setText(lineEdit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}
