#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; only nodes under the running scene draw and get touches.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

} // namespace engine
