/*
 * Builds an autoreleased node of the Director's window size whose position places its content
 * origin, not its centre.
 */
#include "engine/scene/Layer.h"

#include "engine/runtime/Director.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

} // namespace engine
