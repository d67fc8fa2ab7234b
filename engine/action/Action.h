#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of everything a node runs over time (fades, moves, chains of them). The action manager starts
// it on a target, steps it once per frame until it is done, then stops it.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to `target` and resets its progress; the action manager calls it on add.
    virtual void startWithTarget(Node* target);
    // Unbinds it; called when it finishes or is removed. A stopped action changes nothing more.
    virtual void stop();
    // Advances by one frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress `t`, 0 to 1. Progress only moves forward.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    // The node acted on while the action runs, else null. Non-owning: the action manager keeps the
    // node alive while the action is registered with it.
    Node* getTarget() const { return target; }
    int getTag() const { return tag; }
    void setTag(int value) { tag = value; }

protected:
    Action() = default;

private:
    Node* target = nullptr;
    int tag = INVALID_TAG;
};

} // namespace engine
