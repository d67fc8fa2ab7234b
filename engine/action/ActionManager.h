#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once per frame; owned by the Director, which calls `update` after
// the timers.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` and retains both until the action ends or is removed. A target
    // that already has actions keeps its paused state; `paused` applies to a target new here. An
    // action that is already running somewhere is logged and left alone.
    void addAction(Action* action, Node* target, bool paused);
    // Stops the action: it makes no further change to its node.
    void removeAction(Action* action);
    // Stops the first action of `target` with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The first running action of `target` with the tag, or null. Non-owning.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // A paused target's actions keep their progress and do not step. The state is kept only while
    // the target has actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by `dt`, targets in the order they got their first
    // action and actions in the order they were added, and stops those that finish. A step may add,
    // remove or stop any action (its own too) and take its node out of the scene: each action and its
    // target stay alive until the step returns. Actions added meanwhile first step in the next update.
    void update(float dt);

private:
    struct Running {
        Action* action;
        // Tells a re-added action from the registration taken before the update began.
        uint64_t serial;
    };
    struct TargetEntry {
        Node* target;
        std::vector<Running> actions;
        bool paused;
    };
    struct PendingStep {
        RefPtr<Node> target;
        RefPtr<Action> action;
        uint64_t serial;
    };

    TargetEntry* findEntry(const Node* target);
    const TargetEntry* findEntry(const Node* target) const;
    // Drops one registration (if it still exists), then stops and releases its action.
    void removeRegistration(const Node* target, uint64_t serial);
    void removeRegistrationAt(size_t entryIndex, size_t actionIndex);
    bool isPending(const PendingStep& step) const;

    // Each target is retained while it has an entry; its reference goes to the autorelease pool
    // when the entry goes, so a node stopped from inside its own callback outlives the callback.
    std::vector<TargetEntry> targets;
    uint64_t nextSerial = 1;
    bool updating = false;
};

} // namespace engine
