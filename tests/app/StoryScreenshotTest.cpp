/*
 * Draws the story's views into an off-screen target and compares the pixels with stored reference
 * pictures. The fixture makes the target, places the sandbox's host and writes two small master
 * tables before each test. A test then writes its script or sets its state, creates a view, puts
 * it under the host and steps the harness. Only after that stepping does it read the target, so
 * each picture shows the view at a fixed point in time.
 */
#include "OffscreenSceneTest.h"
#include "core/SavedKeyTable.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "story/EndingEventView.h"
#include "story/EventSelectView.h"
#include "story/StorySandbox.h"
#include "story/TextEventView.h"
#include "support/ScreenshotComparison.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The story's screens as a player sees them: the packaged pictures and fonts, drawn off screen at
// 270 × 480 and compared with the references in tests/fixtures/app. To remake a reference, run with
// ORVANTA_UPDATE_SCREENSHOTS=1 and look at the picture before committing it.

namespace {

using namespace engine;

// Target and sandbox both take this size, and the taps at (135, 240) are its centre: 270 / 2 and
// 480 / 2. A new size moves that centre and no longer fits the stored references.
constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

const char* const stageMaster = "1,0,0,1,0,ライブを始める\n2,0,1,2,0,歌い続ける\n3,0,1,40,0,幕を下ろす\n"
                                "4,0,2,3,0,街へ出る\n5,0,2,4,0,学校へ行く\n6,0,3,5,0,空を見る\n";
// Several tests share these rows: EndingCards opens routes 40 and 202, and the replay list test
// sets routes 0, 1 and 40. Changing a row can therefore alter more than one reference.
const char* const routeMaster = "0,2020,P,はじまり,0,0\n1,2021,R1,小さな舞台,0,0\n2,2022,R2,歌の道,0,0\n"
                                "40,2021,E1,幕が下りたあとで,4,1\n202,2100,夜明け,新しい夜明け,0,1\n";

class StoryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = drawFramesOffscreen(Size(frameWidth, frameHeight));
        // A fatal failure in SetUp makes gtest skip the test body, so no test reads pixels through
        // a null target. TearDown still runs.
        ASSERT_TRUE(target);
        Director* director = Director::getInstance();
        // Where every scene of the game stands: on the visible area's origin.
        sandbox.host->setPosition(director->getVisibleOrigin());
        sandbox.writeMaster("stage_master.csv", stageMaster);
        sandbox.writeMaster("route_master.csv", routeMaster);
    }
    // The director is shared beyond this fixture, so it must not keep a frame renderer from a
    // finished test. Members are destroyed after TearDown, so target still exists while the
    // renderer is cleared.
    void TearDown() override { Director::getInstance()->setFrameRenderer({}); }

    // The event view over the sandbox's host, playing the script between routes; null when it fails.
    TextEventView* openEvent(const std::string& fileName, double touchWaitTime) {
        // The map below holds pointers to these locals, so they have to outlive the create call
        // and are gone once this function returns.
        Variant type(2);
        Variant name(fileName);
        Variant wait(touchWaitTime);
        Variant removeByParent(true);
        ViewParamMap params{{"eventType", &type},
                            {"eventFileName", &name},
                            {"touchWaitTime", &wait},
                            {"isRemoveByParent", &removeByParent}};
        TextEventView* view = TextEventView::createWithParamParent(&params, sandbox.host);
        if (view)
            sandbox.host->addChild(view);
        return view;
    }

    // Built before SetUp runs, which lets SetUp use the host at once. Being declared before
    // target, it is also destroyed after it.
    StorySandbox sandbox{Size(frameWidth, frameHeight)};
    std::unique_ptr<SdlOffscreenTarget> target;
};

TEST_F(StoryScreenshotTest, APageWithBackgroundTwoPicturesSpeakerAndThreeLines) {
    sandbox.writeScript("page.txt",
                        "<PAGE>\n<BG=stage.png>\n"
                        "<IMAGE=Images/event/chara/red_smile.png POS=100,170 SIZE=180,360 TAG=1 FADE>\n"
                        "<IMAGE=Images/event/chara/blue_normal.png POS=220,170 SIZE=180,360 TAG=2>\n"
                        "<SPEAKER=ひかり>\n"
                        "みんな、用意はいい？\n今日が六人の最初のステージ。\n最後まで笑顔でいこうね！\n");
    TextEventView* view = openEvent("page.txt", 0.3);
    ASSERT_NE(view, nullptr);
    sandbox.harness().stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(), "story_page", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

// The session's backlog: the prologue read to its end, then three pages of route 1's event, each
// event under its title.
TEST_F(StoryScreenshotTest, TheBacklogAfterTwoEvents) {
    sandbox.writeScript("e0_enter.txt",
                        "<PAGE>\n<SPEAKER=>\n駅裏の小さなライブハウス。\n<PAGE>\n幕が上がる。\n");
    ASSERT_NE(openEvent("e0_enter.txt", 0.0), nullptr);
    // Two pages take two taps: the first turns to the second page and the second ends the event.
    for (int page = 0; page < 2; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(Vec2(135, 240));
    }
    sandbox.harness().stepSeconds(1);
    sandbox.writeScript("e1_enter.txt", "<PAGE>\n<BG=stage.png>\n<SPEAKER=ひかり>\nみんな、用意はいい？\n"
                                        "<PAGE>\n<SPEAKER=しずく>\n装置の最終確認、終わりました。\n"
                                        "マイクの音も確かめてあります。\n"
                                        "<PAGE>\n<SPEAKER=みのり>\nよーし、今日もたくさん歌おう！\n");
    TextEventView* view = openEvent("e1_enter.txt", 0.0);
    ASSERT_NE(view, nullptr);
    // Two taps on three pages stop at the last one, so the event is still open when its backlog is
    // asked for. A third tap would read past the end.
    for (int page = 0; page < 2; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(Vec2(135, 240));
    }
    view->openBacklog();
    sandbox.harness().stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(), "story_backlog", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

TEST_F(StoryScreenshotTest, TheReaderMenuOverAPage) {
    sandbox.writeScript("menu.txt", "<PAGE>\n<BG=stage.png>\n<SPEAKER=ひかり>\nみんな、準備はいい？\n");
    TextEventView* view = openEvent("menu.txt", 0.0);
    ASSERT_NE(view, nullptr);
    // Toggled once before the menu opens, so the menu is drawn with auto advance already switched
    // from its starting state.
    view->toggleAutoAdvance();
    view->openReaderMenu();
    sandbox.harness().stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(), "story_reader_menu", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

// Three lines wrap into five rows at the larger size: the first window shows four.
TEST_F(StoryScreenshotTest, LargerTextInAHighContrastWindow) {
    // Both settings are stored before openEvent, so they are in place when the view is created and
    // its text laid out.
    sandbox.core().getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::TEXT_SIZE), 1);
    sandbox.core().getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::HIGH_CONTRAST_WINDOW), 1);
    // Lines of the packaged story, whose characters the cut fonts hold.
    sandbox.writeScript("large.txt", "<PAGE>\n<BG=stage.png>\n<SPEAKER=しずく>\n"
                                     "機材は動きます。電波は町じゅう、\n"
                                     "半径八キロに届く計算です。\n"
                                     "最後の放送の日のスモークも健在です。\n");
    ASSERT_NE(openEvent("large.txt", 0.0), nullptr);
    sandbox.harness().stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(), "story_large_text", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

// An ending's card with its button; one with a picture of its own shows it behind the card.
TEST_F(StoryScreenshotTest, EndingCards) {
    const struct {
        int route;
        const char* reference;
    } cards[] = {{40, "story_ending_card"}, {202, "story_ending_card_dawn"}};
    for (const auto& each : cards) {
        SCOPED_TRACE(each.reference);
        // This view takes the route number itself as its parameter, not a map of named values as
        // in openEvent.
        Variant route(each.route);
        EndingEventView* card = EndingEventView::createWithParamParent(&route, sandbox.host);
        ASSERT_NE(card, nullptr);
        sandbox.host->addChild(card);
        sandbox.harness().stepSeconds(3.0);
        testing_support::expectMatchesScreenshot(target->readPixels(), each.reference, referenceFolder,
                                                 ORVANTA_APP_TEST_OUTPUT);
        // Both cards are drawn under the same host into the same target, so the first has to go
        // before the second is photographed.
        card->removeFromParent();
    }
}

TEST_F(StoryScreenshotTest, TheReplayListWithHiddenGreyAndEndingRows) {
    // Of the five routes in routeMaster, 2 and 202 are left unset, so the list has both visited
    // and unvisited routes to show. This has to come before the list is created.
    for (int visited : {0, 1, 40})
        VelmGlobalData::setRoute(visited);
    Variant unused(0);
    EventSelectView* list = EventSelectView::createWithParamParent(&unused, sandbox.host);
    ASSERT_NE(list, nullptr);
    sandbox.host->addChild(list);
    // A single step, where the other tests run half a second or more: the list has to be complete
    // as soon as it is first drawn.
    sandbox.harness().step(1);
    testing_support::expectMatchesScreenshot(target->readPixels(), "story_replay_list", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
