#include "logic/quickaccess/QuickAccessPlacement.h"

QRect quickAccessPanelFrame(const QPoint& cursor, const QList<ScreenArea>& screens,
                            const std::optional<ScreenArea>& primary, const QRect& current, const QSize& size) {
    std::optional<QRect> area;
    for (const ScreenArea& screen : screens) {
        // Pixel rectangles are half-open: the pixel past the right or bottom edge is the next screen's.
        if (screen.geometry.contains(cursor)) {
            area = screen.availableGeometry;
            break;
        }
    }
    if (!area && primary)
        area = primary->availableGeometry;
    if (!area)
        return QRect(current.topLeft(), size);
    return QRect(area->x() + (area->width() - size.width()) / 2, area->y() + (area->height() - size.height()) / 2,
                 size.width(), size.height());
}
