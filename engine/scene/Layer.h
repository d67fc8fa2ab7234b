#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: ignores its anchor for position and starts at the visible size.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
};

} // namespace engine
