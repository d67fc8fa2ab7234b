/*
 * Fits the layout by the smaller of the width and height ratios, so neither side overflows.
 */
#include "core/ScreenLayout.h"

#include <algorithm>

float ScreenLayout::getScreenScale(const engine::Size& visibleSize) {
    return std::min(visibleSize.width / layoutWidth, visibleSize.height / shortestHeight);
}

engine::Vec2 ScreenLayout::getLayoutOrigin(const engine::Size& visibleSize,
                                           const engine::Vec2& visibleOrigin) {
    // At 600 by 720 the scale is min(1.875, 1.5) = 1.5, leaving (600 - 480) / 2 = 60 points each
    // side.
    float sideBand = (visibleSize.width - layoutWidth * getScreenScale(visibleSize)) * 0.5f;
    return engine::Vec2(visibleOrigin.x + sideBand, visibleOrigin.y);
}
