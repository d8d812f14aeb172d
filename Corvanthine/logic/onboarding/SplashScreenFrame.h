#pragma once

#include <QRect>

// Where the onboarding window goes: its card at `cardSize` with `shadowMargin` around it for the
// shadow, centred in the screen's available area (without panels and docks). The window is never
// larger than that area, so on a small screen the card gets shorter and scrolls, and its bottom
// button stays on screen.
QRect splashScreenFrame(const QRect& availableArea, const QSize& cardSize, int shadowMargin);
