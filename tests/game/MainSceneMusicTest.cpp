/*
 * Follows the stage's loop through a silent audio engine that records each start and the current
 * state. The first two tests start a main scene under the recording parent, the last one puts it
 * under the real root, whose background hooks are called by hand. Saved values such as the route
 * must be in the store before the scene starts, because the loop is chosen from them.
 */
#include "MainSceneSandbox.h"
#include "core/VelmSoundManager.h"
#include "framework/RootScene.h"
#include "host/DesktopAdModule.h"
#include "platform/AdModule.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using MusicState = engine::SilentAudioEngine::MusicState;

// The sandbox's stage master puts routes 0 and 2 on look 1, route 6 on look 5 and route 60 on look 6.
TEST(MainSceneMusicTest, TheStagePlaysTheLoopOfItsLook) {
    const struct {
        int route;
        const char* music;
    } cases[] = {
        {0, "Music/stage1.ogg"}, {6, "Music/stage5.ogg"}, {60, "Music/stage6.ogg"}, {2, "Music/stage1.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // A fresh sandbox for each route keeps the record at one start; a shared one would also
        // hold the loops of earlier cases.
        MainSceneSandbox sandbox;
        MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.route);
        sandbox.start();
        EXPECT_EQ(sandbox.player->getStartedMusic(), std::vector<std::string>{c.music});
        EXPECT_EQ(sandbox.player->getMusicState(), MusicState::Playing);
    }
}

TEST(MainSceneMusicTest, TheSwitchStopsTheStagesLoopAndNothingStartsWhileItIsOff) {
    MainSceneSandbox sandbox;
    sandbox.start();
    sandbox.sandbox.harness.step(2);
    VelmSoundManager::disableSound();
    EXPECT_EQ(sandbox.player->getMusicState(), MusicState::Stopped);
    sandbox.scene->removeFromParent();
    // Forgets the first scene's start, so that an empty record proves the second scene started
    // nothing while sound was off.
    sandbox.player->clearRecord();
    sandbox.start();
    EXPECT_TRUE(sandbox.player->getStartedMusic().empty());
    VelmSoundManager::enableSound();
    EXPECT_EQ(sandbox.player->getMusicPath(), "Music/stage1.ogg");
    EXPECT_EQ(sandbox.player->getMusicState(), MusicState::Playing);
}

TEST(MainSceneMusicTest, UnderTheRootTheBackgroundPausesTheLoopAndTheForegroundResumesIt) {
    MainSceneSandbox sandbox;
    AdModule::setInstance(std::make_unique<DesktopAdModule>());
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    sandbox.sandbox.harness.step(1);
    ASSERT_EQ(sandbox.player->getMusicPath(), "Music/stage1.ogg");
    const struct {
        void (RootScene::*hook)();
        MusicState state;
    } steps[] = {{&RootScene::onGoToInActive, MusicState::Paused},
                 {&RootScene::onBackFromInActive, MusicState::Playing},
                 {&RootScene::onGoToInActive, MusicState::Paused},
                 {&RootScene::onBackFromInActive, MusicState::Playing}};
    // Two rounds show that a resumed loop can be paused again.
    for (const auto& step : steps) {
        (root->*step.hook)();
        sandbox.sandbox.harness.step(1);
        EXPECT_EQ(sandbox.player->getMusicState(), step.state);
    }
    // Paused and resumed in place: the loop was started once.
    EXPECT_EQ(sandbox.player->getStartedMusic().size(), 1u);
    // The root goes first, while the ad module it ran with is still installed.
    root->removeFromParent();
    AdModule::setInstance(nullptr);
}

} // namespace
