#include "framework/RectPolygon.h"

#include "core/VelmGlobalData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/DrawNode.h"

#include <vector>

namespace {

// How far the rectangle reaches past the bottom and the top of the window.
constexpr float verticalMargin = 250;

} // namespace

RectPolygon::RectPolygon() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0, 1));
    // The dialog that holds the dimming fades it in with itself.
    setCascadeOpacityEnabled(true);
    drawNode = engine::DrawNode::create();
    addChild(drawNode);
}

RectPolygon* RectPolygon::create() {
    auto* polygon = new RectPolygon();
    polygon->autorelease();
    return polygon;
}

void RectPolygon::drawFullRect(float alpha, const engine::Color3B& color) {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    float s = VelmGlobalData::sharedManager()->getScreenScale();
    float right = window.width * s;
    float top = window.height * s + verticalMargin;
    corners = {engine::Vec2(0, -verticalMargin), engine::Vec2(right, -verticalMargin),
               engine::Vec2(right, top), engine::Vec2(0, top)};
    drawNode->clear();
    drawNode->drawPolygon(std::vector<engine::Vec2>(corners.begin(), corners.end()),
                          engine::Color4F{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha});
}
