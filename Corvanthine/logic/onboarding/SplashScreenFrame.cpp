#include "logic/onboarding/SplashScreenFrame.h"

#include <algorithm>

QRect splashScreenFrame(const QRect& availableArea, const QSize& cardSize, int shadowMargin) {
    const int width = std::min(cardSize.width() + 2 * shadowMargin, availableArea.width());
    const int height = std::min(cardSize.height() + 2 * shadowMargin, availableArea.height());
    return {availableArea.x() + (availableArea.width() - width) / 2,
            availableArea.y() + (availableArea.height() - height) / 2, width, height};
}
