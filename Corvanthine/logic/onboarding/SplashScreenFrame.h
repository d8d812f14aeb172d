#pragma once

#include <QRect>

// Where the onboarding window goes: its card at `cardSize` with `shadowMargin` around it for the
// shadow, centred in the screen's available area (without panels and docks). The window is never
// larger than that area, so on a small screen the card gets shorter and scrolls, and its bottom
// button stays on screen.
QRect splashScreenFrame(const QRect& availableArea, const QSize& cardSize, int shadowMargin);

// The window `current` refitted to a card of `cardSize` where it stands, as when the card's content
// changes while it is shown: its top-left corner is kept, unless the new size would reach past the
// available area, which then moves it back just far enough (and never makes it larger than the area).
QRect refittedSplashScreenFrame(const QRect& availableArea, const QRect& current, const QSize& cardSize,
                                int shadowMargin);
