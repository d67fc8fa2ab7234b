#include "MainSceneSandbox.h"
#include "core/SoundFiles.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "framework/RootScene.h"
#include "game/BottomTabView.h"
#include "game/FanView.h"
#include "game/IdleView.h"
#include "game/ProductEffectView.h"
#include "game/ProductsSideTableView.h"
#include "host/DesktopAdModule.h"
#include "platform/AdModule.h"
#include "platform/PurchaseItemView.h"
#include "story/EventScene.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

// The main scene's own decisions: members by route, the last stage, putting products, the warp start,
// boosts, the ambient sounds, the review prompt and the events it ignores.

namespace {

std::vector<int> getMemberIdsOnStage(MainSceneSandbox& sandbox) {
    std::vector<int> ids;
    for (engine::Node* child : sandbox.getLayer("idleObjLayer")->getChildren())
        if (auto* member = dynamic_cast<IdleView*>(child))
            ids.push_back(member->getMemberId());
    return ids;
}

std::vector<ProductEffectView*> getBanners(MainSceneSandbox& sandbox) {
    std::vector<ProductEffectView*> banners;
    for (engine::Node* child : sandbox.getLayer("effectObjLayer")->getChildren())
        if (auto* banner = dynamic_cast<ProductEffectView*>(child))
            banners.push_back(banner);
    return banners;
}

std::string getBoostLabel(GameMainScene* scene) {
    auto* tab = dynamic_cast<engine::Node*>(scene->getObject("bottomTab"));
    auto* label =
        tab ? dynamic_cast<engine::Label*>(tab->getChildByTag(BottomTabView::boostLabelTag)) : nullptr;
    return label ? label->getString() : "";
}

FanView* getFans(GameMainScene* scene) {
    return dynamic_cast<FanView*>(scene->getObject("fanView"));
}

TEST(MainSceneMembersTest, TheRouteAndStageChooseTheMembers) {
    const struct {
        int stageId;
        int routeId;
        std::vector<int> expected;
    } cases[] = {
        {1, 0, {1, 2, 3, 6, 5, 4}}, {1, 2, {1, 2, 3, 5, 4}}, {3, 5, {1, 2, 3, 6, 4}},
        {4, 1, {1, 2, 3, 5, 4}},    {5, 6, {1, 2, 3, 5}},    {6, 60, {1, 2, 3, 5, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameMainScene::getMemberIds(c.stageId, c.routeId), c.expected)
            << "stage " << c.stageId << ", route " << c.routeId;
}

TEST(MainSceneMembersTest, MembersStandInARowOrAZigzagOfSix) {
    using engine::Vec2;
    const struct {
        size_t count;
        std::vector<Vec2> expected;
    } cases[] = {
        {0, {}},
        {1, {{160, 305}}},
        {4, {{55, 305}, {125, 305}, {195, 305}, {265, 305}}},
        {5, {{42, 305}, {102, 305}, {162, 305}, {222, 305}, {282, 305}}},
        {6, {{38, 315}, {88, 295}, {138, 315}, {188, 295}, {238, 315}, {288, 295}}},
        {7, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameMainScene::getCurrentMemberPos(std::vector<int>(c.count, 1), 305), c.expected)
            << c.count << " members";
}

TEST(MainSceneMembersTest, TheSceneShowsTheMembersOfItsRoute) {
    const struct {
        int routeId;
        std::vector<int> expected;
    } cases[] = {{0, {1, 2, 3, 6, 5, 4}}, {2, {1, 2, 3, 5, 4}}, {6, {1, 2, 3, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routeId);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, c.routeId);
        GameMainScene* scene = sandbox.start();
        EXPECT_EQ(getMemberIdsOnStage(sandbox), c.expected);
        EXPECT_NE(getFans(scene), nullptr);
    }
}

TEST(MainSceneLayoutTest, TheStageLineFollowsTheScreenHeight) {
    // Up to 9:16 the stage sinks with the height; on taller screens (9:19.5, 9:21) its wall stays 8
    // under the status bar's bottom edge (120 below the top).
    const struct {
        float screenHeight;
        int baseY;
    } heights[] = {{480, 485}, {568, 503}, {568.889f, 502}, {693.33f, 581}, {746.67f, 634}};
    for (const auto& h : heights)
        EXPECT_EQ(GameMainScene::calcBaseY(h.screenHeight), h.baseY) << h.screenHeight;
    const struct {
        int slot;
        engine::Vec2 expected;
    } places[] = {{0, {55, 265}}, {1, {159, 265}}, {2, {263, 265}},
                  {3, {50, 220}}, {4, {159, 220}}, {5, {268, 220}}};
    for (const auto& place : places)
        EXPECT_EQ(GameMainScene::getMaterialPos(place.slot, 485), place.expected) << "place " << place.slot;
}

TEST(MainSceneLastStageTest, TheFinalRouteIsPlayedAsTheLastStageOnlyWhenItsKeyIsFound) {
    const struct {
        const char* name;
        int storedRoute;
        bool keyProductFound;
        bool endingFound;
        bool expectedMode;
    } cases[] = {
        {"route 60 with product 20", 60, true, false, true},
        {"route 60 without product 20", 60, false, false, false},
        {"route 60 after the ending", 60, true, true, false},
        {"route 55 becomes 60, mode off", 55, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, c.storedRoute);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::FOUND_PRODUCT_LIST, 20), c.keyProductFound);
        if (c.endingFound)
            VelmGlobalData::setRoute(202);
        GameMainScene* scene = sandbox.start();

        EXPECT_EQ(scene->isLastStageMode(), c.expectedMode);
        EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_ROUTE_ID), 60);
        EXPECT_TRUE(VelmGlobalData::checkRoute(60));
        EXPECT_EQ(getFans(scene) == nullptr, c.expectedMode);
        for (engine::Node* child : sandbox.getLayer("idleObjLayer")->getChildren())
            EXPECT_EQ(dynamic_cast<IdleView*>(child)->isSilhouette(), c.expectedMode);
    }
}

TEST(MainSceneLastStageTest, OnlyTheLastDrumSoundsAndSlotProductsCostAThousandOnce) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, 60);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::FOUND_PRODUCT_LIST, 20), 1);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::TUTORIAL, 20), 20);
    sandbox.storeInt(SavedKeys::CURRENT_MONEY, 3000);
    GameMainScene* scene = sandbox.start();
    ASSERT_TRUE(scene->isLastStageMode());
    sandbox.sandbox.harness.stepSeconds(5);
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::LAST_DRUM), 2u);
    for (const char* crowd :
         {SoundFiles::DRUMS, SoundFiles::KANSEI_3SEC_1, SoundFiles::KANSEI_3SEC_2, SoundFiles::KANSEI_3SEC_3})
        EXPECT_EQ(sandbox.countPlayed(crowd), 0u) << crowd;

    const std::string flag = VelmUtil::createIndexedKey(SavedKeys::LAST_STAGE_PRODUCT_FLAG, 3);
    scene->execPutProduct(31);
    EXPECT_EQ(VelmGlobalData::getMoney(), 2000);
    EXPECT_EQ(sandbox.readInt(flag), 1);
    // A product without a slot costs its own price and sets no flag.
    scene->execPutProduct(1);
    EXPECT_EQ(VelmGlobalData::getMoney(), 1880);
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(sandbox.readInt(VelmUtil::createIndexedKey(SavedKeys::LAST_STAGE_PRODUCT_FLAG, slot)),
                  slot == 3);
}

class MainScenePutTest : public ::testing::Test {
protected:
    GameMainScene* startWith(int fuel, int exp, int divergence) {
        sandbox.storeInt(SavedKeys::CURRENT_MONEY, fuel);
        sandbox.storeInt(SavedKeys::CURRENT_EXP, exp);
        sandbox.storeInt(SavedKeys::CURRENT_DIVERGENCE, divergence);
        return sandbox.start();
    }

    MainSceneSandbox sandbox;
};

TEST_F(MainScenePutTest, APutSpendsItsCostAndGrowsExperienceAndDivergenceUnderABanner) {
    GameMainScene* scene = startWith(500, 2, 40);
    scene->execPutProduct(1);

    EXPECT_EQ(VelmGlobalData::getMoney(), 380);
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_EXP), 3);
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_DIVERGENCE), 70);
    std::vector<ProductEffectView*> banners = getBanners(sandbox);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->getProductId(), 1);
    float s = VelmGlobalData::sharedManager()->getScreenScale();
    EXPECT_EQ(banners[0]->getPosition(), engine::Vec2(160 * s, float(scene->getBaseY() - 180) * s));
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::SHOT1) + sandbox.countPlayed(SoundFiles::SHOT2), 1u);
    EXPECT_TRUE(sandbox.parent->heard("onTutorialEvent", 5));
    EXPECT_FALSE(scene->isTimeTravelling());
    // The banner lives 0.9 s.
    sandbox.sandbox.harness.stepSeconds(1.0);
    EXPECT_TRUE(getBanners(sandbox).empty());
}

TEST_F(MainScenePutTest, APutThePlayerCannotPayDoesNothing) {
    GameMainScene* scene = startWith(119, 2, 40);
    scene->execPutProduct(1);

    EXPECT_EQ(VelmGlobalData::getMoney(), 119);
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_EXP), 2);
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_DIVERGENCE), 40);
    EXPECT_TRUE(getBanners(sandbox).empty());
    EXPECT_FALSE(sandbox.parent->heard("onTutorialEvent", 5));
}

TEST_F(MainScenePutTest, TheSixthPutStartsTheWarpOnceAndTheStripTakesNothingMore) {
    GameMainScene* scene = startWith(1000, 4, 0);
    scene->onShotButton();
    engine::Node* strip = scene->getChildByTag(GameMainScene::productsSideTableTag);
    ASSERT_NE(strip, nullptr);
    sandbox.sandbox.harness.stepSeconds(0.3);

    Variant product(1);
    scene->eventFromView("onProductsSideTableViewCellSelected", &product);
    EXPECT_FALSE(scene->isTimeTravelling());
    scene->eventFromView("onProductsSideTableViewCellSelected", &product);
    EXPECT_TRUE(scene->isTimeTravelling());
    EXPECT_EQ(sandbox.player->getStopAllCount(), 1);
    EXPECT_EQ(VelmGlobalData::getMoney(), 760);
    EXPECT_FALSE(scene->isCrowdSoundOn());

    // While the strip slides away: no put, no close, no tab button.
    scene->eventFromView("onProductsSideTableViewCellSelected", &product);
    scene->eventFromView("onCloseProductsSideTableView", nullptr);
    Variant infoButton(3);
    scene->eventFromView("bottomButtonPressed", &infoButton);
    EXPECT_EQ(VelmGlobalData::getMoney(), 760);
    // The warp has reset the route's progress, and nothing was put after it.
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_EXP), 0);
    EXPECT_TRUE(scene->isPanelOpen());
    EXPECT_EQ(sandbox.player->getStopAllCount(), 1);
    EXPECT_TRUE(sandbox.hasLogLineContaining("during the warp"));

    // The strip, the bars and the field fade; the strip ends below the screen.
    sandbox.sandbox.harness.stepSeconds(0.3);
    EXPECT_LT(strip->getPositionY(), -500 * VelmGlobalData::sharedManager()->getScreenScale());
    for (const char* name : {"upperTab", "bottomTab", "materialObjLayer", "fanView"})
        EXPECT_EQ(dynamic_cast<engine::Node*>(scene->getObject(name))->getOpacity(), 0) << name;
}

// Under the real root, the sixth put runs the warp frame by frame; when it ends the root replaces the
// main scene with the event scene of the route the divergence chose.
TEST(MainSceneWarpTest, UnderTheRootTheSixthPutWarpsIntoTheNextRoutesEvent) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeys::CURRENT_EXP, 5);
    sandbox.storeInt(SavedKeys::CURRENT_MONEY, 500);
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    auto* first = dynamic_cast<GameMainScene*>(root->getCurrentChild());
    ASSERT_NE(first, nullptr);

    first->execPutProduct(1);
    EXPECT_TRUE(first->isTimeTravelling());
    // Divergence 30 lies in route 0's first band, which leads to route 1.
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_ROUTE_ID), 1);
    for (int frame = 0; frame < 60 * 20 && root->getCurrentSceneId() != RootScene::eventSceneId; ++frame)
        sandbox.sandbox.harness.step(1);
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId);
    EXPECT_NE(dynamic_cast<EventScene*>(root->getCurrentChild()), nullptr);
}

TEST(MainSceneEventTest, BadParametersAreIgnoredWithALogLine) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeys::CURRENT_MONEY, 500);
    GameMainScene* scene = sandbox.start();
    Variant text("1");
    Variant stranger(7);
    const struct {
        const char* event;
        void* param;
    } cases[] = {
        {"onProductsSideTableViewCellSelected", nullptr},
        {"onProductsSideTableViewCellSelected", &text},
        {"bottomButtonPressed", nullptr},
        {"onExecTimeTravel", &text},
        {"onMaterialPicked", &stranger},
        {"onMaterialPicked", nullptr},
        {"onTimeTravelEffectFinish", nullptr},
        {"onCommonDialogDoneWithYes", nullptr},
        {"onTutorialDialogDoneWithYes", nullptr},
        {"noSuchEvent", &stranger},
    };
    for (const auto& c : cases)
        scene->eventFromView(c.event, c.param);
    EXPECT_EQ(VelmGlobalData::getMoney(), 500);
    EXPECT_EQ(sandbox.readInt(SavedKeys::CURRENT_EXP), 0);
    EXPECT_FALSE(scene->isTimeTravelling());
    EXPECT_FALSE(scene->isPanelOpen());
    EXPECT_FALSE(scene->isBoostActive());
    EXPECT_TRUE(sandbox.hasLogLineContaining("onProductsSideTableViewCellSelected without an integer"));
    EXPECT_TRUE(sandbox.hasLogLineContaining("onMaterialPicked without a material"));
}

TEST(MainSceneEventTest, AnUnknownTabButtonOnlyPlaysTheButtonSound) {
    MainSceneSandbox sandbox;
    GameMainScene* scene = sandbox.start();
    size_t children = scene->getChildrenCount();
    Variant button(9);
    scene->eventFromView("bottomButtonPressed", &button);
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::BUTTON), 1u);
    EXPECT_EQ(scene->getChildrenCount(), children);
    EXPECT_FALSE(scene->isPanelOpen());
    EXPECT_TRUE(scene->isCrowdSoundOn());
}

TEST(MainSceneBoostTest, AnItemBoostsForFourSecondsAndASecondOneExtendsIt) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeys::BOOST_ITEM, 2);
    GameMainScene* scene = sandbox.start();
    uint32_t start = sandbox.now();
    scene->execBoost();

    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_EQ(VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP), start + 4);
    EXPECT_TRUE(scene->isBoostActive());
    EXPECT_TRUE(getFans(scene)->isBoosting());
    EXPECT_EQ(getBoostLabel(scene), "起動中");
    ASSERT_EQ(getBanners(sandbox).size(), 1u);
    EXPECT_EQ(getBanners(sandbox)[0]->getProductId(), ProductEffectView::boostBanner);

    sandbox.sandbox.harness.stepSeconds(1);
    scene->execBoost();
    EXPECT_EQ(scene->getBoostFinishTimestamp(), start + 8);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
    // Ends on the first frame at its end: 7 s after the second item.
    sandbox.sandbox.harness.stepSeconds(6.9);
    EXPECT_TRUE(scene->isBoostActive());
    sandbox.sandbox.harness.stepSeconds(0.2);
    EXPECT_FALSE(scene->isBoostActive());
    EXPECT_FALSE(getFans(scene)->isBoosting());
    EXPECT_EQ(getBoostLabel(scene), "残0回");
}

TEST(MainSceneBoostTest, WithoutAnItemTheBoostShowsMessageNineAndStartsNothing) {
    const struct {
        const char* name;
        void (*press)(GameMainScene*);
    } cases[] = {
        {"boost button", [](GameMainScene* scene) { scene->onExecBoostButton(); }},
        {"dialog answered after the item went",
         [](GameMainScene* scene) {
             VariantList answer = {Variant(GameMainScene::boostDialogId), Variant(1)};
             scene->eventFromView("onCommonDialogDoneWithYes", &answer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        GameMainScene* scene = sandbox.start();
        size_t childrenBefore = scene->getChildrenCount();
        c.press(scene);
        EXPECT_TRUE(sandbox.parent->heard("onDialogMsg", 9));
        EXPECT_FALSE(scene->isBoostActive());
        EXPECT_EQ(scene->getChildrenCount(), childrenBefore);
        EXPECT_TRUE(getBanners(sandbox).empty());
        EXPECT_EQ(VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP), 0u);
    }
}

TEST(MainSceneBoostTest, ABoostStoredBeforeTheStartResumesAlsoAfter2038) {
    const struct {
        int64_t now;
        uint32_t storedEnd;
        bool expected;
    } cases[] = {
        {1767225600, 1767225603, true},
        {1767225600, 1767225600, false},
        {2147483690, 2147483700u, true},
        {2147483790, 2147483700u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedEnd);
        MainSceneSandbox sandbox;
        sandbox.sandbox.harness.getClock().setWallSeconds(c.now);
        sandbox.storeTime(SavedKeys::LAST_MATERIAL_APPEAR_DATE, uint32_t(c.now));
        sandbox.storeTime(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP, c.storedEnd);
        GameMainScene* scene = sandbox.start();
        EXPECT_EQ(scene->isBoostActive(), c.expected);
        EXPECT_EQ(getFans(scene)->isBoosting(), c.expected);
    }
}

// Which sounds each frame plays over the first ten seconds: the drum every 2 s, cheer channel B
// 1 s in and every 3 s, channel A 3 s in and every 3 s. Frames of 1/8 s keep the clock's sums exact.
TEST(MainSceneSoundTest, TheCrowdSoundsOnItsScheduleAndStopsWhileTheTabIsLocked) {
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

// The story event that opens a route plays over the stage until the player taps through its one page;
// what follows its end is what a player sees after it.
TEST(MainSceneEventTest, TheQueuedEventEndsWithItsTutorialsAndAdvertisement) {
    const struct {
        const char* name;
        int route;
        bool firstStepsDone;
        bool lastStage;
        std::vector<int> expectedTutorials;
        bool expectedAd;
    } cases[] = {
        {"route 3, first steps done", 3, true, false, {1}, true},
        {"route 3, first time", 3, false, false, {1}, false},
        {"route 1", 1, true, false, {1, 21}, false},
        {"last stage", 60, true, true, {20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        auto ads = std::make_unique<DesktopAdModule>();
        DesktopAdModule* adModule = ads.get();
        AdModule::setInstance(std::move(ads));
        sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, c.route);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::TUTORIAL, 1), c.firstStepsDone ? 1 : 0);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeys::FOUND_PRODUCT_LIST, 20), c.lastStage);
        const std::string fileName = VelmGlobalData::createEventFileName(c.route, 1);
        // The last stage shows its own event in place of the queued one.
        for (const std::string& name : {fileName, std::string("e60_beta.txt")})
            sandbox.sandbox.core.writeResource("events/" + name, "<PAGE>\nはじまり\n</PAGE>\n");
        VelmGlobalData::saveEventInfoForCrossScene(1, 1, fileName);
        GameMainScene* scene = sandbox.start();
        EXPECT_TRUE(scene->isEventViewShown());

        // Past the touch wait, one tap ends the only page.
        sandbox.sandbox.harness.stepSeconds(0.5);
        sandbox.sandbox.harness.tap(engine::Vec2(160, 240));
        sandbox.sandbox.harness.stepSeconds(1.0);
        EXPECT_FALSE(scene->isEventViewShown());
        EXPECT_TRUE(scene->isCrowdSoundOn());
        VariantMap queued;
        EXPECT_FALSE(
            VelmUtil::getValueFromUserDefault(SavedKeys::PLAY_EVENT_INFO, VelmUtil::KIND_MAP, &queued));
        std::vector<int> tutorials;
        for (const auto& [name, id] : sandbox.parent->events)
            if (name == "onTutorialEvent")
                tutorials.push_back(id);
        EXPECT_EQ(tutorials, c.expectedTutorials);
        EXPECT_EQ(adModule->getShows().size(), c.expectedAd ? 1u : 0u);
        AdModule::setInstance(nullptr);
    }
}

TEST(MainSceneReviewTest, TheInformationWindowPromptsForAReviewThreeTimesFromRouteTwo) {
    const struct {
        int count;
        int route;
        int expectedPrompt; // 0: none
        int expectedCount;
    } cases[] = {
        {0, 2, 17, 1}, {3, 4, 18, 4}, {6, 3, 19, 11}, {2, 1, 0, 2}, {1, 2, 0, 2}, {10, 5, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::REVIEW_ALERT_COUNT, c.count);
        sandbox.storeInt(SavedKeys::CURRENT_ROUTE_ID, c.route);
        GameMainScene* scene = sandbox.start();
        sandbox.parent->events.clear();
        scene->drawReviewDialog();
        for (int prompt : {17, 18, 19})
            EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", prompt), prompt == c.expectedPrompt);
        EXPECT_EQ(sandbox.readInt(SavedKeys::REVIEW_ALERT_COUNT), c.expectedCount);
    }
}

TEST(MainSceneReviewTest, AYesToAPromptStopsThePromptsAndANoChangesNothing) {
    const struct {
        const char* event;
        int dialogId;
        int expectedCount;
    } cases[] = {
        {"onTutorialDialogDoneWithYes", 17, 10},
        {"onTutorialDialogDoneWithYes", 19, 10},
        {"onTutorialDialogDoneWithYes", 5, 1},
        {"onTutorialDialogDone", 17, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.dialogId));
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeys::REVIEW_ALERT_COUNT, 1);
        GameMainScene* scene = sandbox.start();
        VariantList answer = {Variant(c.dialogId), Variant(0)};
        scene->eventFromView(c.event, &answer);
        EXPECT_EQ(sandbox.readInt(SavedKeys::REVIEW_ALERT_COUNT), c.expectedCount);
    }
}

} // namespace

// Without a host that can play a movie, the request never leaves: the shop hears the answers of a host
// without a movie and takes its waiting overlay down, so the player is never stranded behind it.
TEST(MainSceneShopTest, AMovieRequestThatNeverLeavesEndsTheShopsWait) {
    MainSceneSandbox sandbox;
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    auto* scene = dynamic_cast<GameMainScene*>(root->getCurrentChild());
    ASSERT_NE(scene, nullptr);
    scene->onPurchaseBoostButton();
    PurchaseItemView* shop = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<PurchaseItemView*>(child))
            shop = found;
    ASSERT_NE(shop, nullptr);

    shop->eventFromView("onStartAdMovieEvent", nullptr);
    sandbox.sandbox.harness.step(3);
    EXPECT_EQ(shop->getChildByTag(PurchaseItemView::movieOverlayTag), nullptr);
    EXPECT_TRUE(shop->getChildByTag(PurchaseItemView::movieButtonTag)->isVisible());
    EXPECT_TRUE(sandbox.hasLogLineContaining("execMovie_fail"));
}

// Back from the background, the main scene's next frame asks its parent for the banner once, as a view
// event; under the real root that shows the banner again.
TEST(MainSceneBannerTest, BackFromTheBackgroundTheNextFrameAsksForTheBannerOnce) {
    MainSceneSandbox sandbox;
    GameMainScene* scene = sandbox.start();
    auto countRequests = [&] {
        size_t count = 0;
        for (const auto& [name, value] : sandbox.parent->events)
            count += name == "drawBottomBanner";
        return count;
    };
    sandbox.sandbox.harness.step(2);
    EXPECT_EQ(countRequests(), 0u);
    scene->onBackFromInActive();
    sandbox.sandbox.harness.step(3);
    EXPECT_EQ(countRequests(), 1u);
}

TEST(MainSceneBannerTest, UnderTheRootTheBannerIsShownAgainAfterTheBackground) {
    MainSceneSandbox sandbox;
    auto ads = std::make_unique<DesktopAdModule>();
    DesktopAdModule* adModule = ads.get();
    AdModule::setInstance(std::move(ads));
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    sandbox.sandbox.harness.step(1);
    size_t shown = adModule->getShows().size();
    root->onGoToInActive();
    root->onBackFromInActive();
    sandbox.sandbox.harness.step(1);
    EXPECT_EQ(adModule->getShows().size(), shown + 1);
    root->removeFromParent();
    AdModule::setInstance(nullptr);
}
