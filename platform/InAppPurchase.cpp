/*
 * Forwards store requests to the current host activity, looked up anew for each call, and logs
 * whether the request went out; only the purchase also reports that to its caller.
 */
#include "platform/InAppPurchase.h"

#include "engine/base/Log.h"
#include "platform/HostActivity.h"

namespace {

constexpr const char* logTag = "InAppPurchase";

} // namespace

void InAppPurchase::getPurchaseItemInfoListAsync(const char* ids) {
    HostActivity* activity = HostActivity::getJavaActivity();
    // A null text becomes an empty one, because building a std::string from a null pointer is
    // undefined.
    if (!activity || !activity->getPurchaseItemInfoListAsync(ids ? ids : "")) {
        engine::Log::write(logTag, "getPurchaseItemInfoList_fail");
        return;
    }
    engine::Log::write(logTag, "getPurchaseItemInfoListAsync");
}

bool InAppPurchase::execInAppPurchase(const char* productId) {
    HostActivity* activity = HostActivity::getJavaActivity();
    if (!activity || !activity->execInAppPurchase(productId ? productId : "")) {
        engine::Log::write(logTag, "execInAppPurchase_fail");
        return false;
    }
    engine::Log::write(logTag, "InAppPurchase");
    return true;
}
