/*
 * Asks the host activity for a rewarded movie and, when it cannot be asked, delivers the two
 * failing results itself before exec returns.
 */
#include "platform/ImobileMaioBridge.h"

#include "engine/base/Log.h"
#include "framework/NativeEvents.h"
#include "platform/HostActivity.h"
#include "platform/NativeCallBacker.h"

#include <string>

namespace {

constexpr const char* logTag = "ImobileMaioBridge";

} // namespace

bool ImobileMaioBridge::exec() {
    HostActivity* activity = HostActivity::getJavaActivity();
    if (!activity || !activity->execMovie()) {
        engine::Log::write(logTag, "execMovie_fail");
        answerAsHostWithoutMovie();
        return false;
    }
    engine::Log::write(logTag, "execMovie");
    return true;
}

void ImobileMaioBridge::answerAsHostWithoutMovie() {
    // AD_FAILED goes last because it ends the attempt. Passing the registered number back gets
    // both answers through the receiver check in onSingletonCallBack.
    for (const char* result : {NativeEvents::AD_CANNOT_SHOW, NativeEvents::AD_FAILED})
        NativeCallBacker::onSingletonCallBack(
            NativeCallBacker::getCallBackObjNumber(),
            (std::string(NativeEvents::AD_MOVIE) + NativeEvents::SEPARATOR + result).c_str(), "", 0);
}
