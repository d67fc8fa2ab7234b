/*
 * Keeps two growing lists, registrations and shows, and writes a log line for each call. Both
 * public registration calls end in registerSpot, which stores the spot with its kind. Each show
 * overload first looks its spot up among the registrations and then records itself with the
 * answer. The order of calls therefore matters: a spot registered after it was shown stays marked
 * as unregistered in the earlier record.
 */
#include "host/DesktopAdModule.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace {

constexpr const char* logTag = "AdModule";

const char* describe(DesktopAdModule::SpotKind kind) {
    return kind == DesktopAdModule::SpotKind::INLINE ? "inline" : "full-screen";
}

} // namespace

void DesktopAdModule::setTestMode(bool mode) {
    testMode = mode;
    engine::Log::format(logTag, "test mode %s", mode ? "on" : "off");
}

void DesktopAdModule::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                         const std::string& spotId) {
    registerSpot(SpotKind::INLINE, publisherId, mediaId, spotId);
}

void DesktopAdModule::registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                             const std::string& spotId) {
    registerSpot(SpotKind::FULL_SCREEN, publisherId, mediaId, spotId);
}

void DesktopAdModule::registerSpot(SpotKind kind, const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId) {
    registrations.push_back({kind, publisherId, mediaId, spotId});
    engine::Log::format(logTag, "registered %s spot %s (publisher %s, media %s)", describe(kind),
                        spotId.c_str(), publisherId.c_str(), mediaId.c_str());
}

void DesktopAdModule::show(const std::string& spotId) {
    bool registered = isRegistered(spotId, SpotKind::FULL_SCREEN);
    // The values follow the field order of Show. The second says full-screen and the last holds
    // the lookup result; both are bools next to other values that convert, so a swap could still
    // compile.
    shows.push_back({spotId, false, 0, 0, 0, false, registered});
    engine::Log::format(logTag, "show full-screen spot %s%s", spotId.c_str(),
                        registered ? "" : " (not registered)");
}

void DesktopAdModule::show(const std::string& spotId, int type, int horizontalAlignment,
                           int verticalAlignment, bool flag) {
    bool registered = isRegistered(spotId, SpotKind::INLINE);
    shows.push_back({spotId, true, type, horizontalAlignment, verticalAlignment, flag, registered});
    engine::Log::format(logTag, "show inline spot %s (type %d, horizontal %d, vertical %d, flag %d)%s",
                        spotId.c_str(), type, horizontalAlignment, verticalAlignment, flag ? 1 : 0,
                        registered ? "" : " (not registered)");
}

// The kind has to match as well as the id: a spot registered only as inline counts as unregistered
// when shown full-screen. Repeated registrations stay in the list, and one match is enough.
bool DesktopAdModule::isRegistered(const std::string& spotId, SpotKind kind) const {
    return std::any_of(registrations.begin(), registrations.end(), [&](const Registration& registration) {
        return registration.kind == kind && registration.spotId == spotId;
    });
}
