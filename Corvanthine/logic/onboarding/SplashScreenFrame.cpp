#include "logic/onboarding/SplashScreenFrame.h"

#include <algorithm>

namespace {

QSize windowSize(const QRect& availableArea, const QSize& cardSize, int shadowMargin) {
    return {std::min(cardSize.width() + 2 * shadowMargin, availableArea.width()),
            std::min(cardSize.height() + 2 * shadowMargin, availableArea.height())};
}

// The start of a span of `length` that begins at `start`, moved just far enough to lie within
// [areaStart, areaStart + areaLength); `length` is at most `areaLength`.
int keptWithin(int start, int length, int areaStart, int areaLength) {
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect splashScreenFrame(const QRect& availableArea, const QSize& cardSize, int shadowMargin) {
    const QSize size = windowSize(availableArea, cardSize, shadowMargin);
    return {QPoint(availableArea.x() + (availableArea.width() - size.width()) / 2,
                   availableArea.y() + (availableArea.height() - size.height()) / 2),
            size};
}

QRect refittedSplashScreenFrame(const QRect& availableArea, const QRect& current, const QSize& cardSize,
                                int shadowMargin) {
    const QSize size = windowSize(availableArea, cardSize, shadowMargin);
    return {QPoint(keptWithin(current.x(), size.width(), availableArea.x(), availableArea.width()),
                   keptWithin(current.y(), size.height(), availableArea.y(), availableArea.height())),
            size};
}
