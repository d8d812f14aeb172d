#pragma once

#include <QFont>

// The fonts and sizes of the quick-access list's rows, all made in this one place from the list's
// font and the application's type scale: the delegate draws the rows with them and the list lays
// the rows out by them, so a change of either font changes both alike.
struct QuickAccessRowMetrics {
    static QuickAccessRowMetrics of(const QFont& base);

    QFont title;
    QFont body;
    QFont chip;
    QFont header;
    int titleHeight = 0;
    int bodyLineSpacing = 0;
    int chipHeight = 0;
    int headerTextHeight = 0;
    int arrowSize = 0;

    static constexpr int rowSpacing = 4; // below every row, headers included
    static constexpr int rowPadding = 10;
    static constexpr int columnSpacing = 4; // between title, body and chips
    static constexpr int arrowSpacing = 12;
    static constexpr int headerPadding = 12;
    static constexpr int maximumBodyLines = 2;

    // The room of the title, body and chips in a row of this width.
    int textWidth(int rowWidth) const { return rowWidth - 2 * rowPadding - arrowSpacing - arrowSize; }
    // A prompt's row, spacing below included, with this many lines of its body shown.
    int promptRowHeight(int bodyLines, bool hasTags) const;
    // The "PINNED" header (pinned) or the "ALL PROMPTS" header, spacing below included, and where
    // its text starts.
    static int headerTop(bool pinned) { return pinned ? 4 : 8; }
    int headerHeight(bool pinned) const { return headerTop(pinned) + headerTextHeight + 2 + rowSpacing; }

    // The same fonts, and so the same sizes.
    bool operator==(const QuickAccessRowMetrics& other) const;
};
