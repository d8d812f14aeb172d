#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

// A screen as the panel placement sees it: its whole area and the part free of panels and docks.
struct ScreenArea {
    QRect geometry;
    QRect availableGeometry;
};

// Where the quick-access panel opens: centred in the free area of the first screen under the mouse,
// else of the primary screen; with neither, where it already is. Not clamped to the screen.
QRect quickAccessPanelFrame(const QPoint& cursor, const QList<ScreenArea>& screens,
                            const std::optional<ScreenArea>& primary, const QRect& current, const QSize& size);
