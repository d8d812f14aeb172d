#pragma once

#include <optional>

// The side column of the prompt editor stacks up to two collapsible cards: the analysis card on top
// (when shown) and the placeholder card below it. A collapsed card is as tall as its header; the
// expanded cards share the rest of the column: 70 % and 30 % of its height when both are expanded,
// all that is left when only one is.
struct SideCard {
    bool collapsed = false;
    int headerHeight = 0;
};

struct SideCardHeights {
    int analysis = 0; // 0 when the analysis card is not shown
    int variables = 0;
};

// `columnHeight` is the height inside the column's padding; `spacing` lies between two cards.
SideCardHeights sideCardHeights(int columnHeight, int spacing, const std::optional<SideCard>& analysis,
                                const SideCard& variables);
