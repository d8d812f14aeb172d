/*
 * Answers Qt's text interface for subclasses that supply only plainText, and optionally
 * shownLines. text() clamps ranges into the string. The three unit queries share one helper that
 * resolves the caret offset and hands the search to AccessibleTextBoundaries. The caret, selection
 * and geometry members report a text with no selection, a caret fixed at 0 and no place on screen.
 */
#include "ui/accessibility/AccessiblePlainText.h"

#include <algorithm>

namespace {

// The offsets that stand for a place, as in Qt's own interfaces.
constexpr int theCaret = -2;
constexpr int theEnd = -1;

} // namespace

QString AccessiblePlainText::text(int startOffset, int endOffset) const {
    const QString plain = plainText();
    const int size = int(plain.size());
    // For "Walk title" (10 characters), text(5, -1) gives "title". For text(8, 3) the end is
    // clamped up to the start, so the result is empty.
    if (endOffset == theEnd)
        endOffset = size;
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, startOffset, size);
    return plain.mid(startOffset, endOffset - startOffset);
}

int AccessiblePlainText::characterCount() const {
    return int(plainText().size());
}

QString AccessiblePlainText::unit(Search search, int offset, QAccessible::TextBoundaryType boundaryType,
                                  int* startOffset, int* endOffset) const {
    // The caret is resolved only here, through cursorPosition, which is 0 unless a subclass
    // overrides it. An offset of -1 is passed on unchanged, and the boundary functions read it as
    // the end.
    if (offset == theCaret)
        offset = cursorPosition();
    const QString plain = plainText();
    // The text is fetched once, so the search and the returned substring work on the same string.
    return AccessibleTextBoundaries::textOf(plain, search(plain, offset, boundaryType, shownLines()), startOffset,
                                            endOffset);
}

QString AccessiblePlainText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                              int* endOffset) const {
    return unit(AccessibleTextBoundaries::before, offset, boundaryType, startOffset, endOffset);
}

QString AccessiblePlainText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    return unit(AccessibleTextBoundaries::after, offset, boundaryType, startOffset, endOffset);
}

QString AccessiblePlainText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
    return unit(AccessibleTextBoundaries::at, offset, boundaryType, startOffset, endOffset);
}

QString AccessiblePlainText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessiblePlainText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int AccessiblePlainText::selectionCount() const {
    return 0;
}

void AccessiblePlainText::addSelection(int, int) {}

void AccessiblePlainText::removeSelection(int) {}

void AccessiblePlainText::setSelection(int, int, int) {}

int AccessiblePlainText::cursorPosition() const {
    // 0 stands in as the caret for a -2 offset unless a subclass gives a real one.
    return 0;
}

void AccessiblePlainText::setCursorPosition(int) {}

QRect AccessiblePlainText::characterRect(int) const {
    return {};
}

int AccessiblePlainText::offsetAtPoint(const QPoint&) const {
    // -1: no point on screen maps to a character.
    return -1;
}

void AccessiblePlainText::scrollToSubstring(int, int) {}
