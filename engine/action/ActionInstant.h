#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action that happens at once: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done; }

protected:
    ActionInstant();

private:
    bool done = false;
};

} // namespace engine
