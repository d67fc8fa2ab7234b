#pragma once

#include "engine/action/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function when reached: how game code follows a fade or a delay.
class CallFunc : public ActionInstant {
public:
    // The function may remove its target from the scene, stop or run actions on any node, or drop
    // its own sequence: the action manager keeps this action, its sequence and the target alive
    // until the call returns. An empty function is logged and the action does nothing.
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function);

    std::function<void()> function;
};

} // namespace engine
