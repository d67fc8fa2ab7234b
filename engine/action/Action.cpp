/*
 * Binds an action to its node on start and unbinds it on stop.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* node) {
    target = node;
}

void Action::stop() {
    target = nullptr;
}

} // namespace engine
