/*
 * Groups the running actions by target node and steps them from a snapshot, so callbacks can
 * change the lists while a frame is processed. addAction starts an action and files it under a
 * fresh serial; update copies the registrations of unpaused targets, checks each again just before
 * stepping it and drops it when done. Removals detach registrations from the lists first and only
 * then stop and release, because those calls can re-enter the manager. An entry lasts as long as
 * its target has actions and holds one reference to the node, however many actions there are.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Emptied first: a node destroyed below may ask this manager to stop its actions.
    std::vector<TargetEntry> dropped;
    dropped.swap(targets);
    for (TargetEntry& entry : dropped) {
        for (Running& running : entry.actions) {
            running.action->stop();
            running.action->release();
        }
        entry.target->release();
    }
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) {
    auto found = std::find_if(targets.begin(), targets.end(),
                              [target](const TargetEntry& entry) { return entry.target == target; });
    return found == targets.end() ? nullptr : &*found;
}

const ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    return const_cast<ActionManager*>(this)->findEntry(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        Log::write("ActionManager", action ? "action without a target ignored" : "null action ignored");
        return;
    }
    // A bound target marks an action as running, whichever manager started it. Stopping unbinds
    // it, so a removed action can be added again.
    if (action->getTarget()) {
        Log::write("ActionManager", "action is already running, not added again");
        return;
    }
    action->retain();
    action->startWithTarget(target);
    // Looked up after startWithTarget: an override that adds or removes actions could move the
    // list's elements and leave an earlier pointer dangling.
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        target->retain();
        targets.push_back({target, {}, paused});
        entry = &targets.back();
    }
    entry->actions.push_back({action, nextSerial++});
}

// Both indexes must be valid. The entry reference points into targets and dangles once that
// element is erased, so the action and node pointers are copied out beforehand.
void ActionManager::removeRegistrationAt(size_t entryIndex, size_t actionIndex) {
    TargetEntry& entry = targets[entryIndex];
    Action* action = entry.actions[actionIndex].action;
    entry.actions.erase(entry.actions.begin() + ptrdiff_t(actionIndex));
    Node* droppedTarget = nullptr;
    if (entry.actions.empty()) {
        droppedTarget = entry.target;
        targets.erase(targets.begin() + ptrdiff_t(entryIndex));
    }
    // The lists are settled before anything is released: a destructor may call back in here.
    action->stop();
    action->release();
    if (droppedTarget)
        droppedTarget->autorelease();
}

void ActionManager::removeRegistration(const Node* target, uint64_t serial) {
    for (size_t e = 0; e < targets.size(); ++e) {
        if (targets[e].target != target)
            continue;
        auto& actions = targets[e].actions;
        for (size_t a = 0; a < actions.size(); ++a) {
            if (actions[a].serial == serial) {
                removeRegistrationAt(e, a);
                return;
            }
        }
        return;
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (size_t e = 0; e < targets.size(); ++e) {
        auto& actions = targets[e].actions;
        for (size_t a = 0; a < actions.size(); ++a) {
            if (actions[a].action == action) {
                removeRegistrationAt(e, a);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = std::find_if(targets.begin(), targets.end(),
                              [target](const TargetEntry& entry) { return entry.target == target; });
    if (found == targets.end())
        return;
    // Moved out before the erase, so the loop walks a local list even if a stop or a destructor
    // adds or removes actions.
    TargetEntry entry = std::move(*found);
    targets.erase(found);
    for (Running& running : entry.actions) {
        running.action->stop();
        running.action->release();
    }
    entry.target->autorelease();
}

void ActionManager::removeAllActions() {
    // Actions added by a stop or a destructor during the loop land in the emptied list and stay
    // registered.
    std::vector<TargetEntry> dropped;
    dropped.swap(targets);
    for (TargetEntry& entry : dropped) {
        for (Running& running : entry.actions) {
            running.action->stop();
            running.action->release();
        }
        entry.target->autorelease();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    for (const Running& running : entry->actions)
        if (running.action->getTag() == tag)
            return running.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry ? entry->actions.size() : 0;
}

// Without an entry nothing is remembered: a node paused before its first action gets the paused
// value passed to addAction.
void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

// The serial decides, not the action pointer. Say an action was snapshotted with serial 5, then an
// earlier step removed it and added it again as serial 9: 5 is no longer found, so it waits for
// the next update.
bool ActionManager::isPending(const PendingStep& step) const {
    const TargetEntry* entry = findEntry(step.target.get());
    if (!entry || entry->paused)
        return false;
    return std::any_of(entry->actions.begin(), entry->actions.end(),
                       [&step](const Running& running) { return running.serial == step.serial; });
}

void ActionManager::update(float dt) {
    // A nested call would step actions a second time within the same frame.
    if (updating) {
        Log::write("ActionManager", "update called from inside an update, ignored");
        return;
    }
    updating = true;

    // Steps work on a retained snapshot; before each one the registration is looked up again, so
    // whatever an earlier step removed or paused in this update is skipped.
    std::vector<PendingStep> steps;
    for (const TargetEntry& entry : targets)
        if (!entry.paused)
            for (const Running& running : entry.actions)
                steps.push_back({entry.target, running.action, running.serial});

    for (const PendingStep& step : steps) {
        if (!isPending(step))
            continue;
        step.action->step(dt);
        // Removal goes by serial because the step may have dropped this registration itself, in
        // which case nothing is left to remove.
        if (step.action->isDone())
            removeRegistration(step.target.get(), step.serial);
    }
    updating = false;
    // Leaving scope releases the snapshot, which may free actions and nodes.
}

} // namespace engine
