/*
 * Runs a list of actions in parallel by giving each unfinished child the same elapsed time. The
 * children start together in startWithTarget, and each is stopped at its own end while longer ones
 * go on. The finished flags keep a child that has ended from being updated or stopped again. As a
 * child's update may stop or restart the spawn, runCount tells a step whether its run is still the
 * present one.
 */
#include "engine/action/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

// A child runs once per spawn: the same action twice would fight over its own state.
std::vector<FiniteTimeAction*> withoutNullsOrRepeats(const std::vector<FiniteTimeAction*>& actions) {
    // Holds the accepted actions in their given order; the search through it finds repeats, and
    // the first occurrence is the one kept.
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (!action)
            Log::write("Spawn", "null action skipped");
        else if (std::find(kept.begin(), kept.end(), action) != kept.end())
            Log::write("Spawn", "action listed twice, the repeat is skipped");
        else
            kept.push_back(action);
    }
    return kept;
}

double longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    // Stays 0 for an empty list, so an empty spawn has no length.
    double longest = 0;
    for (const FiniteTimeAction* action : actions)
        longest = std::max(longest, action->getDuration());
    return longest;
}

} // namespace

// The size of finished is read from the member actions, not from the moved-from parameter, so
// actions must stay declared before finished.
Spawn::Spawn(std::vector<FiniteTimeAction*> children)
    : ActionInterval(longestDuration(children)), actions(std::move(children)), finished(actions.size()) {
    for (FiniteTimeAction* action : actions)
        action->retain();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn(withoutNullsOrRepeats(actions));
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions)
        action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Raised before the children start, so a step of the earlier run that is still on the call
    // stack gives up.
    ++runCount;
    for (size_t i = 0; i < actions.size(); ++i) {
        finished[i] = false;
        actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions.size(); ++i) {
        // A child that reached its end was already stopped in updateElapsed.
        if (!finished[i])
            actions[i]->stop();
        finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateElapsed(double(t) * getDuration());
}

// The caller passes the runCount it saw at the start of its step; a different count means a
// restart, a null target means a stop.
bool Spawn::isInterrupted(unsigned run) const {
    return run != runCount || !getTarget();
}

// With durations 1 and 2, a step to 1.5 sets the first child to its end at 1, stops and flags it,
// and gives the second 1.5; the next step skips the first.
void Spawn::updateElapsed(double seconds) {
    const unsigned run = runCount;
    for (size_t i = 0; i < actions.size() && getTarget(); ++i) {
        if (finished[i])
            continue;
        FiniteTimeAction* action = actions[i];
        if (seconds + TIME_EPSILON < action->getDuration()) {
            action->updateElapsed(seconds);
            if (isInterrupted(run))
                return;
            continue;
        }
        action->updateElapsed(action->getDuration());
        // Going on would stop a child, and flag it as finished, in a run that this step does not
        // belong to.
        if (isInterrupted(run))
            return;
        action->stop();
        finished[i] = true;
    }
}

} // namespace engine
