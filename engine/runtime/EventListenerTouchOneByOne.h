#pragma once

#include "engine/base/Ref.h"

#include <functional>

namespace engine {

class Node;
class Touch;

// What a node (or a fixed-priority handler) does with single touches. Registered with the
// EventDispatcher, which retains it while registered. `onTouchBegan` returning true claims the touch:
// the claimer alone then gets its moved, ended or cancelled events. A swallowing claimer hides
// the touch from the listeners below it.
//
// Callbacks may remove their own listener, their node or anything else: the dispatcher keeps the
// listener and its node alive until the callback returns.
class EventListenerTouchOneByOne : public Ref {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches = swallow; }
    bool isSwallowTouches() const { return swallowTouches; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool enabled) { this->enabled = enabled; }
    bool isEnabled() const { return enabled; }

    // The node whose place in the scene orders this listener; null for a fixed-priority listener.
    // Not owned: the node unregisters its listeners when it is cleaned up or destroyed.
    Node* getSceneGraphNode() const { return node; }
    int getFixedPriority() const { return fixedPriority; }
    bool isRegistered() const { return registered; }

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() = default;

    bool swallowTouches = false;
    bool enabled = true;
    bool registered = false;
    Node* node = nullptr;
    int fixedPriority = 0;
    // Order of registration, so listeners of equal rank keep the order they were added in.
    unsigned long serial = 0;
};

} // namespace engine
