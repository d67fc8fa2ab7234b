// Every choice of the packaged story that leads into an ending, played as the warp plays it: the ending
// must send the player back to the route the choice was made on, even where several routes lead to the
// same ending.
#include "core/CoreSandbox.h"
#include "core/RouteMaster.h"
#include "core/SavedKeys.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "core/WarpStore.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(EndingReturnTest, AnEndingReturnsToTheRouteItsWarpLeft) {
    CoreSandbox sandbox;
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    int endingsReached = 0;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable()) {
        const int departure = VelmUtil::getColumnInt(row, RouteMaster::stageRouteColumn);
        const int divergence = RouteMaster::getBand(row).low;
        SCOPED_TRACE("route " + std::to_string(departure) + " at divergence " + std::to_string(divergence));
        VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID, departure);
        VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_DIVERGENCE, divergence);
        WarpStore::storeWarp(WarpStore::routeEndWarp);
        const int reached = VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID);
        if (reached < RouteMaster::firstEndingRouteId || reached == RouteMaster::noBandDestination)
            continue;
        ++endingsReached;
        EXPECT_EQ(WarpStore::getRouteBeforeEnding(reached), departure) << "ending " << reached;
    }
    EXPECT_GT(endingsReached, 0);
}

// A store from before the warp kept its departure, or one whose stored route does not lead to the
// ending, falls back to the first route leading there.
TEST(EndingReturnTest, WithoutAStoredRouteThatLeadsThereTheFirstRouteLeadingThereIsTaken) {
    CoreSandbox sandbox;
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable()) {
        const int ending = VelmUtil::getColumnInt(row, RouteMaster::stageDestinationColumn);
        if (ending < RouteMaster::firstEndingRouteId || ending == RouteMaster::noBandDestination)
            continue;
        SCOPED_TRACE("ending " + std::to_string(ending));
        sandbox.getStore()->deleteValueForKey(SavedKeys::WARP_DEPARTURE_ROUTE_ID);
        const int first = RouteMaster::findFirstRouteLeadingTo(ending);
        EXPECT_TRUE(RouteMaster::leadsTo(first, ending));
        EXPECT_EQ(WarpStore::getRouteBeforeEnding(ending), first);
        VelmUtil::setIntValueUserDefault(SavedKeys::WARP_DEPARTURE_ROUTE_ID, ending);
        EXPECT_EQ(WarpStore::getRouteBeforeEnding(ending), first);
    }
}

} // namespace
