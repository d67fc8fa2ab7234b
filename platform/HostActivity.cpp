/*
 * Holds the single host activity in a function-local static; installing another destroys the
 * previous one, so a borrowed pointer must not be kept.
 */
#include "platform/HostActivity.h"

namespace {

std::unique_ptr<HostActivity>& running() {
    static std::unique_ptr<HostActivity> activity;
    return activity;
}

} // namespace

HostActivity* HostActivity::getJavaActivity() {
    return running().get();
}

void HostActivity::setJavaActivity(std::unique_ptr<HostActivity> activity) {
    running() = std::move(activity);
}
