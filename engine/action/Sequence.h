#pragma once

#include "engine/action/ActionInterval.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class FiniteTimeAction;

// Runs actions one after another on the same node: a fade, a pause, then game code in a CallFunc.
class Sequence : public ActionInterval {
public:
    // Each child starts when the one before it ends, within the same step: an instant action fires
    // in the step where the time before it runs out, and a move starts where the last one stopped.
    // Null entries are logged and skipped; an empty sequence ends in its first step.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateElapsed(double seconds) override;

private:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    // True when a child's call stopped or restarted this sequence; the step must not go on.
    bool isInterrupted(unsigned run) const;

    // Retained; each starts at the sum of the durations before it.
    std::vector<FiniteTimeAction*> actions;
    std::vector<double> startTimes;
    size_t current = 0;
    bool currentStarted = false;
    unsigned runCount = 0;
};

} // namespace engine
