#include "platform/ImobileMaioBridge.h"

#include "engine/base/Log.h"
#include "platform/HostActivity.h"

namespace {

constexpr const char* logTag = "ImobileMaioBridge";

} // namespace

void ImobileMaioBridge::exec() {
    HostActivity* activity = HostActivity::getJavaActivity();
    if (!activity || !activity->execMovie()) {
        engine::Log::write(logTag, "execMovie_fail");
        return;
    }
    engine::Log::write(logTag, "execMovie");
}
