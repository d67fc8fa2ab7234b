// Every choice of the packaged story that leads into an ending, played as the warp plays it: the ending
// must send the player back to the route the choice was made on, even where several routes lead to the
// same ending.
#include "core/CoreSandbox.h"
#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(EndingReturnTest, AnEndingReturnsToTheRouteItsWarpLeft) {
    CoreSandbox sandbox;
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    int endingsReached = 0;
    for (const Stage& branch : Masters::shared().getStages()) {
        const int departure = branch.routeId;
        const int divergence = branch.band.low;
        SCOPED_TRACE("route " + std::to_string(departure) + " at divergence " + std::to_string(divergence));
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), departure);
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), divergence);
        PlayerProgress::startWarp(WarpKinds::ROUTE_END);
        const int reached =
            VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID));
        if (reached < RouteIds::FIRST_ENDING || reached == RouteIds::NO_BAND)
            continue;
        ++endingsReached;
        EXPECT_EQ(PlayerProgress::getRouteBeforeEnding(reached), departure) << "ending " << reached;
    }
    EXPECT_GT(endingsReached, 0);
}

// A store from before the warp kept its departure, or one whose stored route does not lead to the
// ending, falls back to the first route leading there.
TEST(EndingReturnTest, WithoutAStoredRouteThatLeadsThereTheFirstRouteLeadingThereIsTaken) {
    CoreSandbox sandbox;
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    for (const Stage& branch : Masters::shared().getStages()) {
        const int ending = branch.destination;
        if (ending < RouteIds::FIRST_ENDING || ending == RouteIds::NO_BAND)
            continue;
        SCOPED_TRACE("ending " + std::to_string(ending));
        sandbox.getStore()->deleteValueForKey(SavedKeyTable::getText(SavedKey::WARP_DEPARTURE_ROUTE_ID));
        const int first = Masters::shared().findFirstRouteLeadingTo(ending);
        EXPECT_TRUE(Masters::shared().leadsTo(first, ending));
        EXPECT_EQ(PlayerProgress::getRouteBeforeEnding(ending), first);
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::WARP_DEPARTURE_ROUTE_ID), ending);
        EXPECT_EQ(PlayerProgress::getRouteBeforeEnding(ending), first);
    }
}

} // namespace
