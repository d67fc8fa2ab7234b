/*
 * Reads time from the system, or from a manual clock whose readings change only through calls.
 */
#include "engine/runtime/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

int64_t SystemClock::getWallSeconds() const {
    return int64_t(std::time(nullptr));
}

double SystemClock::getSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(int64_t wallSeconds) : wallBase(wallSeconds) {}

int64_t ManualClock::getWallSeconds() const {
    // The 1e-9 absorbs rounding: ten advances of 0.1 add up to 0.9999999999999999, which would
    // otherwise floor to 0 instead of 1.
    return wallBase + int64_t(std::floor(seconds - secondsAtWallBase + 1e-9));
}

void ManualClock::advance(double deltaSeconds) {
    seconds += deltaSeconds;
}

void ManualClock::setWallSeconds(int64_t wallSeconds) {
    wallBase = wallSeconds;
    secondsAtWallBase = seconds;
}

} // namespace engine
