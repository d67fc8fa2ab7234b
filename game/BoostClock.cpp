#include "game/BoostClock.h"

#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

bool BoostClock::resume(uint32_t now) {
    finishTimestamp = PlayerProgress::getBoostFinishTime(now);
    active = now < finishTimestamp;
    return active;
}

bool BoostClock::start(uint32_t now) {
    // The boost dialog may be answered after the last item went elsewhere: the model looks again.
    const uint32_t finish = PlayerProgress::startBoost(now, boostSeconds);
    if (finish == 0)
        return false;
    finishTimestamp = finish;
    active = true;
    return true;
}

bool BoostClock::end(uint32_t now) {
    if (!active)
        return false;
    // Read again each frame: a clock set back under the running boost begins it again, for its length.
    finishTimestamp = PlayerProgress::getBoostFinishTime(now);
    if (isRunningAt(now))
        return false;
    active = false;
    return true;
}
