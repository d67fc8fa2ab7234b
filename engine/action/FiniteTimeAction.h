#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action with a known length in seconds: what sequences and spawns are built from.
class FiniteTimeAction : public Action {
public:
    // An end reached within this many seconds counts as reached, so that a sum of float frame steps
    // (1/50 s is slightly short as a float) finishes in the frame the exact sum would.
    static constexpr double TIME_EPSILON = 1e-6;

    double getDuration() const { return duration; }
    // Applies the state `seconds` after the start. Sequences and spawns drive their children through
    // this, in double precision, rather than through the 0–1 progress of `update`.
    virtual void updateElapsed(double seconds);

protected:
    // A negative or undefined duration is logged and taken as 0.
    explicit FiniteTimeAction(double duration);
    // The 0–1 progress `seconds` after the start; 1 from the end (within TIME_EPSILON) on.
    double getProgressAt(double seconds) const;

private:
    double duration;
};

} // namespace engine
