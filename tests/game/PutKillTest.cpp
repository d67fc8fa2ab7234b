// The sixth product's put and the warp it starts survive a kill at any moment between them: a child
// process puts the sixth product over and over on the real main scene and is killed with SIGKILL at a
// random moment; every time, the store it leaves is either the one before the put or the one after the
// warp's start, never six stars without a warp.
#include "MainSceneSandbox.h"
#include "core/GameIds.h"
#include "core/Masters.h"
#include "engine/io/UserDefault.h"
#include "support/StepKiller.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int putProduct = 1;

struct RouteBeforeThePut {
    int money = 0;
    int divergence = 0;
};

// Five products put on route 0, as one group, so that only the put and the warp can be caught half-way.
void storeFiveStars(const RouteBeforeThePut& before) {
    engine::UserDefault::ScopedTransaction group;
    MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
    MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), before.money);
    MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), before.divergence);
    MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 5);
}

// Puts the sixth product until killed, acknowledging each put on the pipe. Never returns.
[[noreturn]] void runPuts(MainSceneSandbox& sandbox, int acknowledgements, const RouteBeforeThePut& before) {
    storeFiveStars(before);
    GameMainScene* scene = sandbox.start();
    for (;;) {
        storeFiveStars(before);
        scene->execPutProduct(putProduct);
        char done = 1;
        if (write(acknowledgements, &done, 1) != 1)
            _exit(2);
    }
}

void expectBeforeThePutOrAfterTheWarp(const RouteBeforeThePut& before, int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    MasterRow product = VelmGlobalData::getProductInfoFromId(putProduct);
    const int cost = VelmUtil::getColumnInt(product, 7);
    const int points = VelmUtil::getColumnInt(product, 6);
    const int route = MainSceneSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID));
    const int exp = MainSceneSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP));
    const int money = MainSceneSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY));
    const int divergence = MainSceneSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE));
    const bool beforeThePut =
        route == 0 && exp == 5 && money == before.money && divergence == before.divergence;
    const bool afterTheWarp = route == Masters::shared().findDestination(0, before.divergence + points) &&
                              exp == 0 && money == before.money - cost && divergence == 0 &&
                              VelmGlobalData::checkRoute(route);
    EXPECT_TRUE(beforeThePut || afterTheWarp)
        << "route " << route << ", exp " << exp << ", fuel " << money << ", divergence " << divergence;
}

TEST(PutKillTest, KilledBetweenTheSixthPutAndTheWarpTheStoreIsBeforeOrAfterBoth) {
    MainSceneSandbox sandbox;
    std::mt19937 random(std::random_device{}());
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const RouteBeforeThePut before{std::uniform_int_distribution<int>(200, 5000)(random),
                                       std::uniform_int_distribution<int>(0, 60)(random)};
        // The child opens a connection of its own; the parent's must not be shared across the fork.
        sandbox.sandbox.core.restart();
        // Killed somewhere in the puts after two to six of them.
        ASSERT_TRUE(testing_support::killInsideAStep(
            [&](int acknowledgements) { runPuts(sandbox, acknowledgements, before); }, 2, 6, random));

        sandbox.sandbox.core.restart();
        expectBeforeThePutOrAfterTheWarp(before, round);
    }
}

} // namespace
