#include "ui/accessibility/AccessibleTextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace AccessibleTextBoundaries {

namespace {

int lineStart(const QString& text, int offset) {
    return offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
}

// The unit that holds the character at `offset` (0 <= offset < size), a line with its line break.
Range unitHolding(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines) {
    const int size = int(text.size());
    const int lineBegin = lineStart(text, offset);
    const int lineBreak = int(text.indexOf(QLatin1Char('\n'), offset));
    const int lineEnd = lineBreak < 0 ? size : lineBreak + 1;
    switch (type) {
    case QAccessible::NoBoundary:
        return {0, size};
    case QAccessible::LineBoundary:
        if (const Range shown = lines ? lines(offset) : Range{}; shown.end > shown.start) {
            // Kept around the offset and inside the text whatever the layout says, so every question
            // that follows from it finds a unit.
            return {std::clamp(shown.start, 0, offset), std::clamp(shown.end, offset + 1, size)};
        }
        [[fallthrough]];
    case QAccessible::ParagraphBoundary:
        return {lineBegin, lineEnd};
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        break;
    }
    const auto finderType = type == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                            : type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                    : QTextBoundaryFinder::Grapheme;
    // Every character, word and sentence ends at a line break, so only the line that holds the offset is
    // searched: the search costs what that line costs, however long the text.
    const int lineSize = lineEnd - lineBegin;
    const int inLine = offset - lineBegin;
    QTextBoundaryFinder finder(finderType, text.constData() + lineBegin, lineSize);
    finder.setPosition(inLine);
    // Each step moves the finder at least one code unit, and it answers -1 past either end.
    const int start = finder.isAtBoundary() ? inLine : std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(start);
    const int end = int(finder.toNextBoundary());
    return {lineBegin + start, lineBegin + (end <= start ? lineSize : end)};
}

int clamped(const QString& text, int offset) {
    const int size = int(text.size());
    return offset == -1 ? size : std::clamp(offset, 0, size);
}

} // namespace

Range at(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines) {
    const int size = int(text.size());
    offset = clamped(text, offset);
    if (offset < size)
        return unitHolding(text, offset, type, lines);
    // At the end: the caret stands after the last unit, which is what it has just passed; no character
    // follows, and a line break ends its line.
    const bool byLines = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    if (size == 0 || type == QAccessible::CharBoundary || (byLines && text.endsWith(QLatin1Char('\n'))))
        return {size, size};
    return unitHolding(text, size - 1, type, lines);
}

Range before(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines) {
    offset = clamped(text, offset);
    if (type == QAccessible::NoBoundary)
        return {0, 0};
    const int start = offset == text.size() ? offset : unitHolding(text, offset, type, lines).start;
    if (start == 0)
        return {0, 0};
    return unitHolding(text, start - 1, type, lines);
}

Range after(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines) {
    const int size = int(text.size());
    offset = clamped(text, offset);
    if (offset == size || type == QAccessible::NoBoundary)
        return {size, size};
    const int end = unitHolding(text, offset, type, lines).end;
    if (end >= size)
        return {size, size};
    return unitHolding(text, end, type, lines);
}

QString textOf(const QString& text, Range range, int* startOffset, int* endOffset) {
    *startOffset = range.start;
    *endOffset = range.end;
    return text.mid(range.start, range.end - range.start);
}

} // namespace AccessibleTextBoundaries
