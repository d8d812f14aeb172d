#pragma once

#include <QList>

// Widths for a row of tag chips that keeps to one line. While the chips fit, each has its natural
// width; otherwise the widest give way first, each down to `minimum` at most (a chip narrower than that
// keeps its own width), so every chip stays, its name elided, rather than one being dropped. `available`
// is the row's width and `spacing` the gap between two chips; the widths returned are the chips' own.
// When even the narrowest row is too wide, every chip gets its floor and the row runs over.
QList<int> fitChipWidths(const QList<int>& natural, int available, int spacing, int minimum);
