#include "engine/runtime/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A due time reached within this many seconds counts as reached, so that a sum of float frame
// steps (1/50 s is slightly short as a float) fires in the frame the exact sum would.
constexpr double timeEpsilon = 1e-6;

float checkedSeconds(float seconds, const char* what, const std::string& key) {
    if (seconds >= 0)
        return seconds;
    Log::format("Scheduler", "timer '%s': %s %g is not a length of time, using 0", key.c_str(), what,
                double(seconds));
    return 0;
}

} // namespace

struct Scheduler::Timer {
    std::function<void(float)> callback;
    void* target;
    std::string key;
    double interval;
    double delay;
    unsigned repeatsLeft;
    bool paused;
    bool waitingForDelay;
    bool cancelled = false;
    // Time towards the next firing, and since the last call (what the callback is given).
    double elapsed = 0;
    double sinceLastCall = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::cancel(const std::shared_ptr<Timer>& timer) {
    timer->cancelled = true;
    timers.erase(std::find(timers.begin(), timers.end(), timer));
}

void Scheduler::schedule(const std::function<void(float)>& callback, void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    if (!callback || key.empty()) {
        Log::format("Scheduler", "timer '%s' ignored: %s", key.c_str(),
                    callback ? "it needs a key" : "no callback");
        return;
    }
    auto same = std::find_if(timers.begin(), timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return timer->target == target && timer->key == key;
    });
    if (same != timers.end())
        cancel(*same);
    auto sibling = std::find_if(timers.begin(), timers.end(), [target](const std::shared_ptr<Timer>& timer) {
        return timer->target == target;
    });
    if (sibling != timers.end())
        paused = (*sibling)->paused;

    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = checkedSeconds(interval, "interval", key);
    timer->delay = checkedSeconds(delay, "delay", key);
    timer->repeatsLeft = repeat;
    timer->paused = paused;
    timer->waitingForDelay = timer->delay > 0;
    timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = std::find_if(timers.begin(), timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return timer->target == target && timer->key == key;
    });
    if (found != timers.end())
        cancel(*found);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    std::erase_if(timers, [target](const std::shared_ptr<Timer>& timer) {
        if (timer->target != target)
            return false;
        timer->cancelled = true;
        return true;
    });
}

void Scheduler::unscheduleAll() {
    for (const std::shared_ptr<Timer>& timer : timers)
        timer->cancelled = true;
    timers.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers.begin(), timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return timer->target == target && timer->key == key;
    });
}

void Scheduler::pauseTarget(void* target) {
    for (const std::shared_ptr<Timer>& timer : timers)
        if (timer->target == target)
            timer->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    for (const std::shared_ptr<Timer>& timer : timers)
        if (timer->target == target)
            timer->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::any_of(timers.begin(), timers.end(), [target](const std::shared_ptr<Timer>& timer) {
        return timer->target == target && timer->paused;
    });
}

void Scheduler::update(float dt) {
    if (updating) {
        Log::write("Scheduler", "update called from inside an update, ignored");
        return;
    }
    updating = true;

    // Timers scheduled by the callbacks below are not in the snapshot, so they start next update;
    // cancelled ones stay in it but are skipped.
    std::vector<std::shared_ptr<Timer>> snapshot = timers;
    for (const std::shared_ptr<Timer>& timer : snapshot) {
        if (timer->cancelled || timer->paused)
            continue;
        timer->elapsed += dt;
        timer->sinceLastCall += dt;
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + timeEpsilon < due)
            continue;

        timer->elapsed -= due;
        timer->waitingForDelay = false;
        if (timer->interval <= 0)
            timer->elapsed = 0;
        else if (timer->elapsed + timeEpsilon >= timer->interval)
            timer->elapsed = std::fmod(timer->elapsed, timer->interval);
        float sinceLastCall = float(timer->sinceLastCall);
        timer->sinceLastCall = 0;

        // The last firing leaves the list before the call, so the callback can schedule its own key
        // again and sees it as no longer scheduled.
        if (timer->repeatsLeft == 0)
            cancel(timer);
        else if (timer->repeatsLeft != REPEAT_FOREVER)
            --timer->repeatsLeft;
        timer->callback(sinceLastCall);
    }
    updating = false;
}

} // namespace engine
