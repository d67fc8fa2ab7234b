/*
 * Scales the target on x and y independently, from the scales read in startWithTarget to fixed end
 * values. The create with one scale uses it for both axes. Each update is computed from the stored
 * start, not from the node's present scale, so steps do not build on one another.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), toScaleX(scaleX), toScaleY(scaleY) {}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        fromScaleX = target->getScaleX();
        fromScaleY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    if (!target)
        return;
    // The end is set as given, since from + (to - from) can miss it by a rounding error.
    if (t >= 1) {
        target->setScaleX(toScaleX);
        target->setScaleY(toScaleY);
        return;
    }
    // Interpolated from the start rather than multiplied, which is what lets a scale of 0 grow.
    target->setScaleX(fromScaleX + (toScaleX - fromScaleX) * t);
    // From 1 to 3 at t 0.25 gives 1.5.
    target->setScaleY(fromScaleY + (toScaleY - fromScaleY) * t);
}

} // namespace engine
