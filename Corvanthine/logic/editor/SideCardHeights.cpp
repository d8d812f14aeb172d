#include "logic/editor/SideCardHeights.h"

#include <algorithm>
#include <cmath>

SideCardHeights sideCardHeights(int columnHeight, int spacing, const std::optional<SideCard>& analysis,
                                const SideCard& variables) {
    const int height = std::max(0, columnHeight);
    if (!analysis)
        return {0, variables.collapsed ? variables.headerHeight : height};

    const int room = std::max(0, height - spacing);
    if (analysis->collapsed && variables.collapsed)
        return {analysis->headerHeight, variables.headerHeight};
    if (analysis->collapsed)
        return {analysis->headerHeight, std::max(0, room - analysis->headerHeight)};
    if (variables.collapsed)
        return {std::max(0, room - variables.headerHeight), variables.headerHeight};

    // Both expanded: each may be at most its share of the whole column; the spacing comes out of the
    // card that can give most, as a stack hands the lesser share out first.
    const int variablesHeight = std::min(int(std::lround(0.3 * height)), room / 2);
    const int analysisHeight = std::min(int(std::lround(0.7 * height)), room - variablesHeight);
    return {analysisHeight, variablesHeight};
}
