#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), toPosition(position) {}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        fromPosition = target->getPosition();
}

void MoveTo::update(float t) {
    Node* target = getTarget();
    if (!target)
        return;
    // The end is set as given rather than interpolated, so layout code can compare it exactly.
    target->setPosition(t >= 1 ? toPosition : fromPosition + (toPosition - fromPosition) * t);
}

} // namespace engine
