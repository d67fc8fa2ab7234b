/*
 * Builds a tinted panel of fixed width with a frame line across its top edge and another across
 * its bottom edge. The height and opacity come from the parameter map; the panel is added before
 * the lines, and a picture that cannot be created is left out without failing the set-up.
 */
#include "framework/WhiteFrameWindowView.h"

#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"

#include <algorithm>

namespace {

constexpr engine::Color3B panelTint{0, 60, 40};
constexpr float width = 320;
constexpr float lineHeight = 14;
// Each line's top edge sits this far above the panel's top and bottom edges.
constexpr float lineOffset = 8;

} // namespace

WhiteFrameWindowView* WhiteFrameWindowView::createWithParam(void* params) {
    auto* view = new WhiteFrameWindowView();
    return ViewFactory::finishCreation(view, view->setUp(params));
}

bool WhiteFrameWindowView::setUp(void* params) {
    float height = float(ViewParam::getInt(params, "sizeY", defaultHeight));
    float opacity = ViewParam::getFloat(params, "opacity", defaultOpacity);
    ViewHelper::setContentSize(this, width, height);

    if (engine::Sprite* panel = ViewHelper::createSimpleSprite(
            ImageFiles::SIMPLE_WHITE_POLY, engine::Size(width, height), engine::Vec2(0, height), false)) {
        panel->setColor(panelTint);
        // 0.8 becomes 204. The clamp comes before the narrowing cast, since 1.5 gives 382, which
        // would wrap to 126.
        panel->setOpacity(uint8_t(std::clamp(int(opacity * 255), 0, 255)));
        addChild(panel);
    }
    // At height 300 the lines span 308 to 294 and 8 to -6, so each straddles its edge.
    for (float top : {height + lineOffset, lineOffset}) {
        if (engine::Sprite* line = ViewHelper::createSimpleSprite(
                ImageFiles::COMMON_WINDOW_LINE, engine::Size(width, lineHeight), engine::Vec2(0, top), false))
            addChild(line);
    }
    return true;
}
