#include "app/DesktopRuntime.h"

#include "app/CommandLine.h"
#include "core/GameRandom.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "platform/HostActivity.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The runtime in this process, headless: what it leaves behind and what --seed does.

namespace {

namespace fs = std::filesystem;

class DesktopRuntimeTest : public ::testing::Test {
protected:
    CommandLine::Options makeHeadlessOptions(int frames, std::optional<int64_t> seed = std::nullopt) const {
        CommandLine::Options options;
        options.headless = true;
        options.frames = frames;
        options.seed = seed;
        options.window = {90, 160};
        options.dataDir = root + "/data";
        return options;
    }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-runtime"};
    std::string root = temporaryFolder.getPath();
    // Keeps the runtime's log lines out of the test output.
    testing_support::LogCapture quiet;
};

TEST_F(DesktopRuntimeTest, HeadlessRunDrawsTheFramesAskedForAndLeavesNothingRunning) {
    DesktopRuntime runtime(makeHeadlessOptions(7));
    std::vector<uint64_t> frames;
    runtime.setFrameObserver([&frames](uint64_t frame) {
        // Mid-run the game is up: the application, the director and the desktop host.
        if (frames.empty()) {
            EXPECT_NE(engine::Application::getInstance(), nullptr);
            EXPECT_NE(HostActivity::getJavaActivity(), nullptr);
        }
        frames.push_back(frame);
    });
    ASSERT_EQ(runtime.run(), 0);

    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(engine::Director::peekInstance(), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    EXPECT_EQ(HostActivity::getJavaActivity(), nullptr);
    // The store was closed: SQLite removes the journal when the last connection closes cleanly.
    EXPECT_TRUE(fs::exists(root + "/data/settings.sqlite3"));
    EXPECT_FALSE(fs::exists(root + "/data/settings.sqlite3-wal"));
}

// Runs made within the same second would draw the same numbers from the clock's seed alone, so a
// different seed drawing different numbers shows the seed is what counts. Each run starts on a fresh
// store: the game's own draws (the materials it spawns) depend on what the store holds.
TEST_F(DesktopRuntimeTest, SeedMakesTheGamesRandomNumbersRepeatable) {
    int run = 0;
    auto drawAfterFirstFrame = [this, &run](int64_t seed) {
        CommandLine::Options options = makeHeadlessOptions(2, seed);
        options.dataDir = root + "/data-" + std::to_string(++run);
        DesktopRuntime runtime(options);
        std::vector<long> draws;
        runtime.setFrameObserver([&draws](uint64_t frame) {
            if (frame == 1)
                for (int i = 0; i < 4; ++i)
                    draws.push_back(GameRandom::next());
        });
        EXPECT_EQ(runtime.run(), 0);
        return draws;
    };
    std::vector<long> first = drawAfterFirstFrame(42);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(drawAfterFirstFrame(42), first);
    EXPECT_NE(drawAfterFirstFrame(43), first);
}

} // namespace
