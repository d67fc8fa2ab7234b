/*
 * Checks what a warp from one route to another leaves in the user-default store. Each test writes
 * a route in progress with storeRouteInProgress, calls PlayerProgress::startWarp, then reads the
 * rows back through readInt and readCrossSceneEvent. The expected destinations follow from the
 * divergence bands of a small fixture set of masters, and expectProgressReset holds the outcome
 * that the route-end and time-line warps share. State passes between these steps through the
 * sandbox's store, so the route has to be stored before the warp starts.
 */
#include "CoreSandbox.h"
#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Leaves the joining of stem and index to VelmUtil, so the tests do not spell out an indexed key's
// format themselves.
std::string flagKey(const char* stem, int index) {
    return VelmUtil::createIndexedKey(stem, index);
}

int readInt(const std::string& key) {
    return VelmUtil::getIntValueUserDefault(key);
}

VariantMap readCrossSceneEvent() {
    VariantMap info;
    VelmUtil::getValueFromUserDefault(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO), VelmUtil::KIND_MAP,
                                      &info);
    return info;
}

// The small masters of the time-travel tests: ordinary routes 0, 3, 5 and 7 (7 has no branches) and
// ending 101.
class PlayerProgressWarpTest : public ::testing::Test {
protected:
    // The members sandbox and harness are built before this body runs, so the resource root is
    // switched to the fixture masters after both exist. The path is joined by literal
    // concatenation, which needs ORVANTA_TEST_FIXTURES to be a string literal.
    PlayerProgressWarpTest() {
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/timetravel");
    }

    // A route in progress: its divergence, six products put and their last-stage flags, some fuel, an
    // amplifier level and a bought module, so the test sees what a warp keeps and what it clears.
    static void storeRouteInProgress(int routeId, int divergence) {
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), routeId);
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), divergence);
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 6);
        // Slots count from 1, and the six flags match the 6 just stored under CURRENT_EXP.
        for (int slot = 1; slot <= 6; ++slot)
            VelmUtil::setIntValueUserDefault(
                flagKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), slot), 1);
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 1234);
        VelmUtil::setIntValueUserDefault(flagKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 4);
        VelmUtil::setIntValueUserDefault(flagKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 2),
                                         1);
        VelmUtil::setIntValueUserDefault(flagKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), 0), 1);
        VelmUtil::setIntValueUserDefault(flagKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), routeId),
                                         1);
    }

    // What a warp must clear and what it must leave alone, whatever its kind.
    void expectProgressReset() {
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 0);
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 0);
        // The divergence must stay as a stored 0, while the last-stage flags below must lose their
        // rows altogether; the value alone could not show that difference.
        EXPECT_TRUE(sandbox.getStore()->hasKey(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)));
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_FALSE(sandbox.getStore()->hasKey(
                flagKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), slot)))
                << slot;
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY)), 1234);
        EXPECT_EQ(readInt(flagKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1)), 4);
        EXPECT_EQ(readInt(flagKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 2)), 1);
        EXPECT_TRUE(VelmGlobalData::checkRoute(0));
    }

    // Declared before the harness, so it is built first and destroyed last. Each TEST_F gets a new
    // fixture object and with it a new sandbox.
    CoreSandbox sandbox;
    testing_support::Harness harness{{320, 480}};
};

// Route 0's bands in file order: 0-10 → 3, 12-20 → 5, 18-30 → 7; route 3: 0-5 → ending 101, 6-10 → 0;
// route 7 has none and route 666 is in no master.
TEST_F(PlayerProgressWarpTest, RouteEndStoresTheDestinationOfTheFirstBandHoldingTheDivergence) {
    // The event type follows the destination: 2 for routes 3, 5 and 7, and 3 for ending 101 and
    // for 666, where a divergence outside every band leads. Divergence 19 lies in both 12-20 and
    // 18-30, and the earlier band wins, giving 5; 30 lies in the last band alone, giving 7.
    const struct {
        const char* name;
        int route;
        int divergence;
        int destination;
        int eventType;
    } cases[] = {
        {"low bound of the first band", 0, 0, 3, 2},
        {"high bound of the first band", 0, 10, 3, 2},
        {"between two bands", 0, 11, 666, 3},
        {"low bound of the second band", 0, 12, 5, 2},
        {"overlap: the first band in file order", 0, 19, 5, 2},
        {"high bound of the overlapping band", 0, 30, 7, 2},
        {"above the top band", 0, 31, 666, 3},
        {"below the lowest band", 0, -1, 666, 3},
        {"a band leading to an ending", 3, 5, 101, 3},
        {"a route without bands", 7, 0, 666, 3},
        {"a route missing from both masters", 666, 4, 666, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Masters::shared().findDestination(c.route, c.divergence), c.destination);
        // The store reads a negative divergence as missing, so only the band rule itself can see one.
        if (c.divergence < 0)
            continue;

        storeRouteInProgress(c.route, c.divergence);
        // Clears the destination's found flag so that the checkRoute below can pass only if the
        // warp sets it. In the last case the route is its own destination, 666, and
        // storeRouteInProgress has just marked it found.
        VelmUtil::setIntValueUserDefault(
            flagKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), c.destination), 0);
        // No route is passed: the destination has to come from the stored route and divergence.
        PlayerProgress::startWarp(WarpKinds::ROUTE_END);

        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), c.destination);
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::WARP_DEPARTURE_ROUTE_ID)), c.route);
        EXPECT_TRUE(VelmGlobalData::checkRoute(c.destination));
        VariantMap event = readCrossSceneEvent();
        EXPECT_EQ(event["invokeScene"].asInt(), 1);
        EXPECT_EQ(event["eventType"].asInt(), c.eventType);
        EXPECT_EQ(event["eventFileName"].asString(), "e" + std::to_string(c.destination) + "_enter.txt");
        expectProgressReset();
    }
}

TEST_F(PlayerProgressWarpTest, TimeLineWarpStoresTheChosenRouteAndNoEvent) {
    storeRouteInProgress(5, 17);
    // Taken after the route is stored and before the warp, so the comparison below shows whether
    // this kind of warp touched the cross-scene event.
    const VariantMap eventBefore = readCrossSceneEvent();
    EXPECT_TRUE(PlayerProgress::startWarp(WarpKinds::TIME_LINE, 3));
    EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 3);
    EXPECT_EQ(readCrossSceneEvent(), eventBefore);
    expectProgressReset();
}

TEST_F(PlayerProgressWarpTest, UnknownKindStoresNothing) {
    // Stored once for all three kinds: a refused warp must leave the rows as they were, so a write
    // made by one kind would also show in the rounds after it.
    storeRouteInProgress(0, 5);
    for (int kind : {0, 3, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(PlayerProgress::startWarp(kind));
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 0);
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 5);
        EXPECT_EQ(readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 6);
    }
}

} // namespace
