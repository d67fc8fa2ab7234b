/*
 * Carries the stored route and its progress across a warp, and finds the way back from an ending.
 * storeWarp checks the kind, opens one transaction, lets a route-end warp work out and store its
 * destination, then clears the progress for both kinds. The order matters: the destination depends
 * on the stored divergence, which the reset sets to 0. getRouteBeforeEnding later reads the
 * departure route that storeDestination wrote.
 */
#include "core/WarpStore.h"

#include "core/RouteMaster.h"
#include "core/SavedKeys.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr int lastStageProductSlots = 6;
constexpr int endingEventType = 3;
constexpr int routeEventType = 2;
constexpr int invokedByMainScene = 1;

void resetRouteProgress() {
    VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_DIVERGENCE, 0);
    // Slots count from 1, so the removed keys end in 1 to 6.
    for (int slot = 1; slot <= lastStageProductSlots; ++slot)
        VelmUtil::removeValueFromUserDefault(
            VelmUtil::createIndexedKey(SavedKeys::LAST_STAGE_PRODUCT_FLAG, slot), VelmUtil::KIND_INTEGER);
    VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_EXP, 0);
}

void storeDestination() {
    const int routeId = VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID);
    const int divergence = VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_DIVERGENCE);
    const int destination = RouteMaster::findDestination(routeId, divergence);
    // A destination equal to firstEndingRouteId or above gets event type 3, a lower one type 2.
    const int eventType = destination >= RouteMaster::firstEndingRouteId ? endingEventType : routeEventType;
    VelmUtil::setIntValueUserDefault(SavedKeys::WARP_DEPARTURE_ROUTE_ID, routeId);
    VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID, destination);
    VelmGlobalData::setRoute(destination);
    VelmGlobalData::saveEventInfoForCrossScene(invokedByMainScene, eventType,
                                               VelmGlobalData::createEventFileName(destination, 2));
}

} // namespace

void WarpStore::storeWarp(int kind) {
    if (kind != routeEndWarp && kind != timeLineWarp)
        return;
    engine::UserDefault::ScopedTransaction group;
    if (kind == routeEndWarp)
        storeDestination();
    resetRouteProgress();
}

int WarpStore::getRouteBeforeEnding(int endingId) {
    Variant departure;
    if (VelmUtil::getValueFromUserDefault(SavedKeys::WARP_DEPARTURE_ROUTE_ID, VelmUtil::KIND_INTEGER,
                                          &departure) &&
        RouteMaster::leadsTo(departure.asInt(), endingId))
        return departure.asInt();
    return RouteMaster::findFirstRouteLeadingTo(endingId);
}
