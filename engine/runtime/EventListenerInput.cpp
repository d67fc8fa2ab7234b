/*
 * Creates input listeners held by the autorelease pool, so a caller that keeps one must retain it.
 */
#include "engine/runtime/EventListenerInput.h"

namespace engine {

EventListenerInput* EventListenerInput::create() {
    auto* listener = new EventListenerInput();
    listener->autorelease();
    return listener;
}

} // namespace engine
