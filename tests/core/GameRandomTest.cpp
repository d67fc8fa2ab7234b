#include "core/GameRandom.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A seed must draw what it drew when the game used the C library's generator: replays, touch files and
// the autoplay's reports of earlier builds stay true.
TEST(GameRandomTest, ASeedDrawsWhatTheCLibrarysGeneratorDraws) {
    for (long seed : {0L, 1L, 7L, -3L, 1700000000L, (1L << 40) + 5}) {
        SCOPED_TRACE(seed);
        GameRandom::seed(seed);
        srand48(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(GameRandom::next(), lrand48()) << "draw " << i;
    }
}

TEST(GameRandomTest, AFixedSeedOutlastsTheLaunchsClockAndCanBeLetGo) {
    GameRandom::setFixedSeed(42);
    const long first = GameRandom::next();
    GameRandom::seedAtLaunch(1700000000);
    EXPECT_EQ(GameRandom::next(), first);

    GameRandom::setFixedSeed(std::nullopt);
    GameRandom::seedAtLaunch(1700000000);
    const long fromClock = GameRandom::next();
    GameRandom::seed(1700000000);
    EXPECT_EQ(GameRandom::next(), fromClock);
}

} // namespace
