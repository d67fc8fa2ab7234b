/*
 * Blends the target's opacity from the value read in startWithTarget to a fixed end value; update
 * works from that stored start, so startWithTarget has to run first.
 */
#include "engine/action/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), toOpacity(opacity) {}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (!target)
        return;
    if (t >= 1) {
        target->setOpacity(toOpacity);
        return;
    }
    // Rounded to the nearest step rather than cut: 255 to 0 at t 0.25 gives 191.25, set as 191.
    float opacity = float(fromOpacity) + (float(toOpacity) - float(fromOpacity)) * t;
    target->setOpacity(uint8_t(std::lround(opacity)));
}

} // namespace engine
