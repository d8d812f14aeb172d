#include "logic/library/ChipWidths.h"

#include <algorithm>
#include <numeric>

QList<int> fitChipWidths(const QList<int>& natural, int available, int spacing, int minimum) {
    if (natural.isEmpty())
        return {};
    const int room = available - spacing * int(natural.size() - 1);
    if (std::accumulate(natural.begin(), natural.end(), 0) <= room)
        return natural;

    // The widest chips are cut to a common width, as large as the room allows: go through the chips
    // from the narrowest, and let each keep its width while the rest can still share what is left at
    // least as wide.
    QList<int> sorted = natural;
    std::sort(sorted.begin(), sorted.end());
    int left = room;
    int cap = 0;
    qsizetype capped = sorted.size();
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const int share = left / int(sorted.size() - i);
        if (sorted.at(i) > share) {
            cap = share;
            capped = sorted.size() - i;
            break;
        }
        left -= sorted.at(i);
    }
    cap = std::max(cap, minimum);
    // What the cut leaves over in whole pixels goes to the cut chips, one each from the left.
    int extra = std::max(0, left - cap * int(capped));

    QList<int> widths;
    widths.reserve(natural.size());
    for (const int width : natural) {
        if (width <= cap) {
            widths.append(width);
            continue;
        }
        const int bonus = extra > 0 ? 1 : 0;
        extra -= bonus;
        widths.append(cap + bonus);
    }
    return widths;
}
