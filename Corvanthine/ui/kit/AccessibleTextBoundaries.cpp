#include "ui/kit/AccessibleTextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace AccessibleTextBoundaries {

namespace {

int lineStart(const QString& text, int offset) {
    return offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
}

// The unit that holds the character at `offset` (0 <= offset < size), a line with its line break.
Range unitHolding(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    const int size = int(text.size());
    switch (type) {
    case QAccessible::NoBoundary:
        return {0, size};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        const int lineBreak = int(text.indexOf(QLatin1Char('\n'), offset));
        return {lineStart(text, offset), lineBreak < 0 ? size : lineBreak + 1};
    }
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        break;
    }
    const auto finderType = type == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                            : type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                    : QTextBoundaryFinder::Grapheme;
    QTextBoundaryFinder finder(finderType, text);
    finder.setPosition(offset);
    // Each step moves the finder at least one code unit, and it answers -1 past either end.
    const int start = finder.isAtBoundary() ? offset : std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(start);
    const int end = int(finder.toNextBoundary());
    return {start, end <= start ? size : end};
}

int clamped(const QString& text, int offset) {
    const int size = int(text.size());
    return offset == -1 ? size : std::clamp(offset, 0, size);
}

} // namespace

Range at(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    const int size = int(text.size());
    offset = clamped(text, offset);
    if (offset < size)
        return unitHolding(text, offset, type);
    // At the end: the caret stands after the last unit, which is what it has just passed; no character
    // follows, and a line break ends its line.
    const bool lines = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    if (size == 0 || type == QAccessible::CharBoundary || (lines && text.endsWith(QLatin1Char('\n'))))
        return {size, size};
    return unitHolding(text, size - 1, type);
}

Range before(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    offset = clamped(text, offset);
    if (type == QAccessible::NoBoundary)
        return {0, 0};
    const int start = offset == text.size() ? offset : unitHolding(text, offset, type).start;
    if (start == 0)
        return {0, 0};
    return unitHolding(text, start - 1, type);
}

Range after(const QString& text, int offset, QAccessible::TextBoundaryType type) {
    const int size = int(text.size());
    offset = clamped(text, offset);
    if (offset == size || type == QAccessible::NoBoundary)
        return {size, size};
    const int end = unitHolding(text, offset, type).end;
    if (end >= size)
        return {size, size};
    return unitHolding(text, end, type);
}

QString textOf(const QString& text, Range range, int* startOffset, int* endOffset) {
    *startOffset = range.start;
    *endOffset = range.end;
    return text.mid(range.start, range.end - range.start);
}

} // namespace AccessibleTextBoundaries
