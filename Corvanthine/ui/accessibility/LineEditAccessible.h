#pragma once

#include "ui/accessibility/AccessiblePlainText.h"

#include <QAccessibleWidget>

class QLineEdit;

// Every one-line text field as a screen reader reads it: what Qt's own interface gives (its text, caret,
// selection, edits, a password field's text withheld), read as AccessiblePlainText, which answers at the
// end of the text too, where Qt 6.4's own interface never returns and the program hangs.
class LineEditAccessible : public QAccessibleWidget,
                           public AccessiblePlainText,
                           public QAccessibleEditableTextInterface {
public:
    // Has every QLineEdit of the application read so, those inside Qt's own dialogs included.
    static void install();

    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    using AccessiblePlainText::text;
    // A password field tells how long its hidden text is.
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    // The text a screen reader may read: none of a password field's.
    QString plainText() const override;

private:
    QLineEdit* lineEdit() const;
};
