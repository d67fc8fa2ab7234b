/*
 * Tracks one touch's locations; all three start equal, so the delta is zero until the first
 * moveTo.
 */
#include "engine/runtime/Touch.h"

namespace engine {

Touch::Touch(int touchId, const Vec2& at)
    : id(touchId), location(at), previousLocation(at), startLocation(at) {}

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& newLocation) {
    previousLocation = location;
    location = newLocation;
}

} // namespace engine
