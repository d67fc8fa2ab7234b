/*
 * Plays a list of actions in order by mapping the time since the sequence began onto the child
 * whose turn it is. The constructor fixes the start time of each child, and current with
 * currentStarted remembers how far the run has come. Both update and a parent's updateElapsed end
 * in the same loop, which may finish several children in one step. Children can run code that
 * stops or restarts the sequence, so runCount marks which run a step belongs to.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<FiniteTimeAction*> withoutNulls(std::vector<FiniteTimeAction*> actions) {
    // Keeps the order of the rest; one message is logged however many nulls there were.
    auto nulls = std::remove(actions.begin(), actions.end(), nullptr);
    if (nulls != actions.end()) {
        Log::write("Sequence", "null action skipped");
        actions.erase(nulls, actions.end());
    }
    return actions;
}

double totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (const FiniteTimeAction* action : actions)
        total += action->getDuration();
    return total;
}

} // namespace

// The base is initialised before the move, so totalDuration still sees the full list. Durations 1,
// 0 and 2 give start times 0, 1 and 1 and a total of 3.
Sequence::Sequence(std::vector<FiniteTimeAction*> children)
    : ActionInterval(totalDuration(children)), actions(std::move(children)) {
    double start = 0;
    for (FiniteTimeAction* action : actions) {
        // Retained once per entry and released the same way, so an action listed twice stays
        // balanced.
        action->retain();
        startTimes.push_back(start);
        start += action->getDuration();
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence(withoutNulls(actions));
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions)
        action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Lets an updateElapsed still on the call stack notice that the sequence was restarted under
    // it.
    ++runCount;
    current = 0;
    currentStarted = false;
    // The first child starts now, like a lone action would, so it sees the node as it is when run.
    if (!actions.empty()) {
        actions.front()->startWithTarget(target);
        currentStarted = true;
    }
}

void Sequence::stop() {
    // Children before current were stopped when they ended and later ones have not started, so
    // just this one is left to stop.
    if (currentStarted && current < actions.size())
        actions[current]->stop();
    currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    updateElapsed(double(t) * getDuration());
}

bool Sequence::isInterrupted(unsigned run) const {
    return run != runCount || !getTarget();
}

// With durations 1 and 2, a step to 1.5 finishes the first child at 1, stops it, starts the second
// and gives it 0.5. Finished children are not revisited, even if a smaller time comes later.
void Sequence::updateElapsed(double seconds) {
    const unsigned run = runCount;
    while (current < actions.size() && getTarget()) {
        FiniteTimeAction* action = actions[current];
        double start = startTimes[current];
        if (seconds + TIME_EPSILON < start)
            return;
        if (!currentStarted) {
            action->startWithTarget(getTarget());
            currentStarted = true;
        }
        double local = seconds - start;
        if (local + TIME_EPSILON < action->getDuration()) {
            action->updateElapsed(local);
            return;
        }
        // This child ends within the time given: finish it and hand the rest to the next one.
        action->updateElapsed(action->getDuration());
        // Checked before touching current: after a restart it already belongs to the new run, and
        // stopping or advancing here would skip that run's first child.
        if (isInterrupted(run))
            return;
        action->stop();
        ++current;
        currentStarted = false;
    }
}

} // namespace engine
