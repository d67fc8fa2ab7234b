/*
 * Holds a length in seconds and turns elapsed seconds into the 0–1 progress that update takes.
 */
#include "engine/action/FiniteTimeAction.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

FiniteTimeAction::FiniteTimeAction(double length) : duration(length) {
    // Written as a negation so that NaN, which fails the comparison, is caught as well.
    if (!(length >= 0)) {
        Log::format("Action", "duration %g is not a length of time, using 0", length);
        duration = 0;
    }
}

void FiniteTimeAction::updateElapsed(double seconds) {
    update(float(getProgressAt(seconds)));
}

double FiniteTimeAction::getProgressAt(double seconds) const {
    // Testing the end first means a duration of 0 gives 1 at second 0 instead of dividing 0 by 0.
    if (seconds + TIME_EPSILON >= duration)
        return 1;
    return std::max(0.0, seconds / duration);
}

} // namespace engine
