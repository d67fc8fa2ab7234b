/*
 * Forwards the movie request to the host activity and turns both a missing activity and a refused
 * request into false plus one log line.
 */
#include "platform/ImobileMaioBridge.h"

#include "engine/base/Log.h"
#include "platform/HostActivity.h"

namespace {

constexpr const char* logTag = "ImobileMaioBridge";

} // namespace

bool ImobileMaioBridge::exec() {
    HostActivity* activity = HostActivity::getJavaActivity();
    if (!activity || !activity->execMovie()) {
        engine::Log::write(logTag, "execMovie_fail");
        return false;
    }
    engine::Log::write(logTag, "execMovie");
    return true;
}
