#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Timed callbacks under a key per target (per-frame updates, repeating timers, one-shots); owned by
// the Director, which calls `update` once per frame before the actions.
class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` once `delay` seconds have passed, then every `interval` seconds (0: every
    // frame), `repeat` more times (REPEAT_FOREVER: until unscheduled). A timer fires at most once per
    // update: intervals that a long frame skips over are dropped, keeping the timer's phase. The
    // callback gets the seconds since its previous call (since scheduling, for the first), which for
    // a per-frame timer is the frame's dt. A timer scheduled during an update first counts time in
    // the next one. The same key on the same target replaces the timer and starts it afresh. A
    // target that already has timers keeps its paused state; `paused` applies to a target new here.
    // The target is not owned and only groups timers; it may be null.
    void schedule(const std::function<void(float)>& callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // An unscheduled timer never fires again, even later in the update that is running.
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // A paused target's timers keep their progress and do not count time. The state is kept only
    // while the target has timers.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every unpaused timer by `dt` and fires the ones that are due, in scheduling order.
    // Callbacks may schedule and unschedule anything, themselves included, while it runs.
    void update(float dt);

private:
    struct Timer;
    // Marks the timer cancelled and takes it out of the list; a snapshot may still hold it.
    void cancel(const std::shared_ptr<Timer>& timer);

    std::vector<std::shared_ptr<Timer>> timers;
    bool updating = false;
};

} // namespace engine
