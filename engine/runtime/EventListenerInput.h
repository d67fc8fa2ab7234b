#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/KeyEvent.h"

#include <functional>

namespace engine {

// What a node does with key presses, the mouse wheel and right clicks, set with Node::setInputListener. The
// EventDispatcher asks the drawn nodes of the running scene that have one, what is drawn on top first,
// until a callback answers true (handled); an empty callback passes the event on. Callbacks may remove
// their node: it stays alive until the dispatch returns.
class EventListenerInput : public Ref {
public:
    static EventListenerInput* create();

    std::function<bool(const KeyEvent&)> onKeyPressed;
    // location in world points; lines above 0 turn the wheel away from the player (scrolling up).
    std::function<bool(const Vec2& location, float lines)> onWheel;
    // The mouse's right button, released at location in world points.
    std::function<bool(const Vec2& location)> onSecondaryClick;

private:
    EventListenerInput() = default;
};

} // namespace engine
