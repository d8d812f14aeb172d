#pragma once

#include "ui/accessibility/AccessibleTextBoundaries.h"

#include <QAccessible>

// The text interface of every text the application shows a screen reader, answered from the text as
// one plain string: any part of it, its characters, words, sentences and lines found by
// AccessibleTextBoundaries, and its attributes. Every question comes back at once, at any offset: -1
// stands for the end, -2 for the caret, and others are moved into the text. Qt 6.4's own interfaces
// search for the word or sentence at the end of a text without end, and answer other texts' questions
// at -1 from the caret.
//
// The texts carry no attributes a screen reader should tell, so the whole text is one run of them:
// Orca says a field's value on focus as the runs it is made of, and a run of no characters at each
// offset lost the last character of every value ("Walk titl" for "Walk title").
//
// By itself a text without a caret, a selection or a place on screen (the words beside a control); an
// interface whose text has them gives them.
class AccessiblePlainText : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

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

protected:
    // The text as a screen reader reads it.
    virtual QString plainText() const = 0;
    // Its lines as shown, where they differ from those between its line breaks.
    virtual AccessibleTextBoundaries::ShownLineAt shownLines() const { return {}; }

private:
    using Search = AccessibleTextBoundaries::Range (*)(const QString&, int, QAccessible::TextBoundaryType,
                                                       const AccessibleTextBoundaries::ShownLineAt&);
    QString unit(Search search, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                 int* endOffset) const;
};
