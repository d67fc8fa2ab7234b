#pragma once

#include "engine/base/Geometry.h"

// Where the game's layout stands on a screen: the views are written 320 units wide and at least 480
// tall (2:3; 9:16 gives 568). A screen of 2:3 or taller gets the full width and the extra height; a
// wider one (3:4) gets the full height, and the layout is centred between two side bands, so nothing
// is cut off at the top.
class ScreenLayout {
public:
    static constexpr float layoutWidth = 320;
    static constexpr float shortestHeight = 480;

    // Points per layout unit on a visible area of this size.
    static float getScreenScale(const engine::Size& visibleSize);
    // The layout's bottom-left corner, in points, on the visible area that starts at visibleOrigin.
    static engine::Vec2 getLayoutOrigin(const engine::Size& visibleSize, const engine::Vec2& visibleOrigin);
};
