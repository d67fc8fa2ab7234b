#include "engine/action/ActionInstant.h"

namespace engine {

ActionInstant::ActionInstant() : FiniteTimeAction(0) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done = false;
}

void ActionInstant::step(float) {
    if (done)
        return;
    // Done before it applies, so a callback that asks sees the action as finished.
    done = true;
    update(1);
}

} // namespace engine
