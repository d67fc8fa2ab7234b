#include "MainSceneSandbox.h"
#include "core/SoundFiles.h"
#include "engine/runtime/Director.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

// Which sounds each frame plays over the first ten seconds: the drum every 2 s, cheer channel B
// 1 s in and every 3 s, channel A 3 s in and every 3 s. Frames of 1/8 s keep the clock's sums exact.
TEST(AmbientSoundScheduleTest, TheCrowdSoundsOnItsScheduleAndStopsWhileTheTabIsLocked) {
    MainSceneSandbox sandbox;
    engine::Director::getInstance()->setAnimationInterval(0.125);
    sandbox.start();
    std::map<int, std::pair<int, int>> heard; // frame → drums, cheers
    size_t seen = 0;
    auto listen = [&](int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            sandbox.sandbox.harness.step();
            const auto& played = sandbox.player->getPlayedEffects();
            for (; seen < played.size(); ++seen) {
                bool drum = played[seen].path == SoundFiles::DRUMS;
                heard[frame].first += drum;
                heard[frame].second += !drum;
            }
        }
    };
    listen(80);
    std::map<int, std::pair<int, int>> expected = {
        {8, {0, 1}},  {16, {1, 0}}, {24, {0, 1}}, {32, {1, 1}}, {48, {1, 1}},
        {56, {0, 1}}, {64, {1, 0}}, {72, {0, 1}}, {80, {1, 1}},
    };
    EXPECT_EQ(heard, expected);

    // Locked from 10 s to 13 s: nothing; then every channel that came due meanwhile sounds at once.
    sandbox.scene->lockBottomTab(false, true);
    heard.clear();
    listen(24);
    EXPECT_TRUE(heard.empty());
    sandbox.scene->lockBottomTab(true, true);
    listen(1);
    EXPECT_EQ(heard, (std::map<int, std::pair<int, int>>{{1, {1, 2}}}));
}

} // namespace
