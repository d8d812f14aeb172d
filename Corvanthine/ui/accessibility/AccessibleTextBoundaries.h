#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

// Where a screen reader's units of a text (characters, words, sentences, lines) begin and end, asked at
// any offset from the start of the text to its end, the end included; each answer comes at once. Words
// and the spaces between them are units alike, as Qt's text navigation counts them ("tone code" is
// "tone", " " and "code"); a character is a grapheme, so a letter with its accents or an emoji made of
// two code units is one. An offset of -1 means the end of the text; others outside it are moved to its
// nearer edge. Where there is no unit (before the first, after the last, in an empty text) the range
// is empty, at that edge.
//
// Qt 6.4's own answer for the word or sentence at the end of a text never returns, and a screen reader
// asks for it as the caret moves by words in a one-line field.
namespace AccessibleTextBoundaries {

struct Range {
    int start = 0;
    int end = 0;

    bool operator==(const Range&) const = default;
};

// The line as shown that holds the character at `offset` (0 <= offset < the text's size), its line break
// included: a text box that wraps its text shows more lines than it has line breaks. Without one, or where
// it answers an empty range (a line not shown yet), lines are what lies between line breaks.
using ShownLineAt = std::function<Range(int offset)>;

// The unit that holds `offset`; at the end of the text, the last unit (no character for characters).
Range at(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines = {});
// The unit before the one `offset` is in; at the end of the text, the last unit.
Range before(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines = {});
// The unit after the one `offset` is in.
Range after(const QString& text, int offset, QAccessible::TextBoundaryType type, const ShownLineAt& lines = {});

// The text of `range`, handed out as an accessibility interface's text functions hand it out.
QString textOf(const QString& text, Range range, int* startOffset, int* endOffset);

} // namespace AccessibleTextBoundaries
