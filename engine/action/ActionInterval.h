#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step adds the frame's dt to the elapsed time and applies
// elapsed ÷ duration, so it ends in the step where the elapsed time reaches the duration (a
// zero-length one ends in its first step).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done; }
    double getElapsed() const { return elapsed; }

protected:
    explicit ActionInterval(double duration);

private:
    // Kept in double: a float sum of 1/60 steps drifts off the frame a designer counts on.
    double elapsed = 0;
    bool done = false;
};

} // namespace engine
