// A warp's stored writes survive a kill at any moment: a child process plays routes and warps over and
// over and is killed with SIGKILL at random moments; every time, the store it leaves opens cleanly on a
// consistent route.
#include "TravelSandbox.h"
#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SavedKeyTable.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"
#include "support/StepKiller.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

std::string flagKey(int slot) {
    return VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), slot);
}

// A route played to its end, as the main scene leaves it before the warp: its own writes, grouped here
// so that only the warp's writes can be caught half-way.
void playRoute(std::mt19937& random) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->beginTransaction();
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE),
                            std::uniform_int_distribution<int>(0, 42)(random));
    for (int slot = 1; slot <= 6; ++slot)
        TravelSandbox::storeInt(flagKey(slot), 1);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 6);
    store->commitTransaction();
}

// Plays and warps until killed, acknowledging each finished warp on the pipe. Never returns.
[[noreturn]] void runWarps(int acknowledgements, unsigned seed) {
    std::mt19937 random(seed);
    for (;;) {
        playRoute(random);
        if (!PlayerProgress::startWarp(WarpKinds::ROUTE_END))
            _exit(3);
        // Ending routes start over from the first route, as the ending card leads back to the game.
        if (TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)) >=
            RouteIds::FIRST_ENDING)
            TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
        char done = 1;
        if (write(acknowledgements, &done, 1) != 1)
            _exit(2);
    }
}

// Either the route was just reached (progress reset) or it was played to its end (six products, six
// flags); the route is marked found and its entry event is the one stored for the next scene.
void expectConsistentStore(int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int route = TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID));
    const int exp = TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP));
    int flags = 0;
    for (int slot = 1; slot <= 6; ++slot)
        flags += store->hasKey(flagKey(slot));
    const bool justReached =
        exp == 0 && flags == 0 &&
        TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)) == 0;
    const bool playedOut = exp == 6 && flags == 6;
    EXPECT_TRUE(justReached || playedOut)
        << "route " << route << ": exp " << exp << ", " << flags << " flags";
    EXPECT_TRUE(VelmGlobalData::checkRoute(route)) << route;
    VariantMap event;
    VelmUtil::getValueFromUserDefault(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO), VelmUtil::KIND_MAP,
                                      &event);
    // An ending sends the game back to route 0, whose entry event stays the ending's.
    if (route != 0) {
        EXPECT_EQ(event["eventFileName"].asString(), "e" + std::to_string(route) + "_enter.txt");
    }
}

TEST(WarpKillTest, KilledAtRandomMomentsTheStoreStartsOnAConsistentRoute) {
    TravelSandbox sandbox;
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
    VelmGlobalData::setRoute(0);
    VelmGlobalData::saveEventInfoForCrossScene(1, 2, "e0_enter.txt");
    std::mt19937 random(std::random_device{}());
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        // The child opens a connection of its own; the parent's must not be shared across the fork.
        sandbox.core.restart();
        const unsigned seed = unsigned(random());
        // Killed somewhere in the warps after two to eight of them.
        ASSERT_TRUE(testing_support::killInsideAStep(
            [&](int acknowledgements) { runWarps(acknowledgements, seed); }, 2, 8, random));

        sandbox.core.restart();
        expectConsistentStore(round);
        EXPECT_FALSE(sandbox.hasLogLineContaining("damaged")) << round;
    }

    // The store left by the last kill warps on as usual.
    const int route = TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID));
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), 3);
    ASSERT_TRUE(PlayerProgress::startWarp(WarpKinds::ROUTE_END));
    EXPECT_EQ(TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)),
              Masters::shared().findDestination(route, 3));
}

} // namespace
