#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration, such as a fade or a move; the base of the timed actions.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Adds the frame's dt to the elapsed time and applies elapsed ÷ duration; the action ends in the
    // step where the elapsed time reaches the duration (a zero-length one in its first step).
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
