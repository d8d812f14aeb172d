/*
 * Makes the quick-access rows' fonts from the list's font through the type scale, measures their
 * heights once, and adds those up into a prompt row's height.
 */
#include "ui/quickaccess/QuickAccessRowMetrics.h"

#include "ui/quickaccess/QuickAccessStyle.h"

#include <QFontMetrics>

using namespace QuickAccessStyle;

QuickAccessRowMetrics QuickAccessRowMetrics::of(const QFont& base) {
    QuickAccessRowMetrics m;
    m.title = headlineFont(base);
    m.body = captionFont(base);
    m.chip = caption2Font(base);
    m.header = caption2Font(base);
    m.header.setWeight(QFont::DemiBold);
    m.titleHeight = QFontMetrics(m.title).height();
    m.bodyLineSpacing = QFontMetrics(m.body).lineSpacing();
    m.chipHeight = QFontMetrics(m.chip).height() + 4;
    m.headerTextHeight = QFontMetrics(m.header).height();
    m.arrowSize = QFontMetrics(title3Font(base)).height();
    return m;
}

// For example, with a title height of 20, a body line spacing of 16, two body lines and a chip
// height of 18, the row is 10+20 + 4+32 + 4+18 + 10+4 = 102.
int QuickAccessRowMetrics::promptRowHeight(int bodyLines, bool hasTags) const {
    int height = rowPadding + titleHeight;
    if (bodyLines > 0)
        height += columnSpacing + bodyLines * bodyLineSpacing;
    if (hasTags)
        height += columnSpacing + chipHeight;
    return height + rowPadding + rowSpacing;
}

bool QuickAccessRowMetrics::operator==(const QuickAccessRowMetrics& other) const {
    // The arrow's size is compared too, as its font is not kept.
    return title == other.title && body == other.body && chip == other.chip && header == other.header &&
           arrowSize == other.arrowSize;
}
