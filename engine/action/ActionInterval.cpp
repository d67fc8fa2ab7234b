#include "engine/action/ActionInterval.h"

namespace engine {

ActionInterval::ActionInterval(double length) : FiniteTimeAction(length) {}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed = 0;
    done = false;
}

void ActionInterval::step(float dt) {
    if (done)
        return;
    elapsed += dt;
    // The last step applies exactly the end, so composites see every child reach its end.
    if (elapsed + TIME_EPSILON >= getDuration()) {
        done = true;
        updateElapsed(getDuration());
    } else {
        updateElapsed(elapsed);
    }
}

} // namespace engine
