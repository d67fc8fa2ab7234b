#include "framework/AlphaLayer.h"

AlphaLayer::AlphaLayer() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0, 1));
    // An engine layer starts as large as the window; with a top-left anchor that would push every
    // child of a view added at (0, 0) down by the window's height.
    setContentSize(engine::Size());
    setCascadeOpacityEnabled(true);
}

AlphaLayer* AlphaLayer::create() {
    auto* layer = new AlphaLayer();
    layer->autorelease();
    return layer;
}
