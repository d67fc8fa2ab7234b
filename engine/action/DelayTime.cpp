/*
 * Fills time without touching the target: update is empty, and the duration handed to the base
 * class is what makes the wait.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime::DelayTime(float duration) : ActionInterval(duration) {}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

void DelayTime::update(float) {}

} // namespace engine
