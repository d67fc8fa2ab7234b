#pragma once

#include "engine/scene/Layer.h"

// The base layer of almost every view: placed by its anchor, which is its top-left corner, and fading
// all its children with its own opacity (cascading opacity). It starts without a size, so a view added
// at (0, 0) lays its children out in its parent's coordinates until it gives itself a size.
class AlphaLayer : public engine::Layer {
public:
    static AlphaLayer* create();

protected:
    AlphaLayer();
};
