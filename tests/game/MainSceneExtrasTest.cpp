#include "MainSceneSandbox.h"
#include "core/MusicFiles.h"
#include "core/VelmSoundManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "story/MusicRoomView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

int findLoop(const std::string& path) {
    const auto& loops = MusicFiles::getLoops();
    return int(std::find_if(loops.begin(), loops.end(), [&](const auto& loop) { return loop.path == path; }) -
               loops.begin());
}

// Whether the room's row of the loop can be pressed, on the page that shows it.
bool isUnlocked(MusicRoomView* room, int loop) {
    room->showPage(loop / room->getItemsPerPage());
    engine::Node* row =
        room->getChildByTag(ExtrasPageView::itemLayerTag)->getChildByTag(MusicRoomView::firstLoopTag + loop);
    return row && static_cast<engine::MenuItemSprite*>(row->getChildren().front())->isEnabled();
}

// The sandbox's stage master puts route 6 on look 5: its stage plays that look's loop, which the music
// room then plays; a look not visited stays locked.
TEST(MainSceneExtrasTest, AStageUnlocksItsLoopInTheMusicRoom) {
    MainSceneSandbox sandbox;
    const int visited = findLoop(MusicFiles::getStageMusic(5));
    const int elsewhere = findLoop(MusicFiles::getStageMusic(2));
    ASSERT_LT(visited, int(MusicFiles::getLoops().size()));
    {
        MusicRoomView* before = MusicRoomView::create();
        ASSERT_NE(before, nullptr);
        sandbox.sandbox.show(before);
        EXPECT_FALSE(isUnlocked(before, visited));
        EXPECT_FALSE(before->playLoop(visited));
        before->removeFromParent();
    }
    MainSceneSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 6);
    sandbox.start();
    sandbox.sandbox.harness.step(2);
    ASSERT_EQ(sandbox.player->getMusicPath(), MusicFiles::getStageMusic(5));

    // Opened while another loop plays, the room gives it back when it closes.
    VelmSoundManager::sharedManager()->playMusic(MusicFiles::PROLOGUE);
    MusicRoomView* room = MusicRoomView::create();
    ASSERT_NE(room, nullptr);
    sandbox.sandbox.show(room);
    EXPECT_TRUE(isUnlocked(room, visited));
    EXPECT_FALSE(isUnlocked(room, elsewhere));
    EXPECT_FALSE(room->playLoop(elsewhere));
    EXPECT_TRUE(room->playLoop(visited));
    EXPECT_EQ(sandbox.player->getMusicPath(), MusicFiles::getStageMusic(5));
    EXPECT_EQ(room->getPlayingLoop(), visited);
    room->close();
    EXPECT_EQ(sandbox.player->getMusicPath(), MusicFiles::PROLOGUE);
}

} // namespace
