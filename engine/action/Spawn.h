#pragma once

#include "engine/action/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

class FiniteTimeAction;

// Runs actions side by side on the same node (a move while fading); it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    // Null and repeated entries are logged and skipped.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateElapsed(double seconds) override;

private:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);
    bool isInterrupted(unsigned run) const;

    // Retained, all started together.
    std::vector<FiniteTimeAction*> actions;
    std::vector<bool> finished;
    unsigned runCount = 0;
};

} // namespace engine
