/*
 * Drives a main scene through its public calls and view events, then checks the store, the child
 * views, the recorded sounds and the events its parent heard. Most tests save values first, start
 * the scene on the sandbox and step the manual clock where something takes time. Those that need a
 * scene change, a native event or a real banner create the root instead and fetch the main scene
 * from it as its current child. Product 1 is the usual put: it costs 120, adds 30 to the
 * divergence and one to the experience, and the warp starts when the experience reaches six.
 */
#include "MainSceneSandbox.h"
#include "core/SoundFiles.h"
#include "framework/RootScene.h"
#include "game/IdleView.h"
#include "game/ProductsSideTableView.h"
#include "host/DesktopAdModule.h"
#include "platform/AdModule.h"
#include "platform/PurchaseItemView.h"
#include "story/EventScene.h"

#include <gtest/gtest.h>

// The main scene's own decisions: the last stage, putting products, the warp start, the shop's movie
// request and the events it ignores.

namespace {

// The mode needs three things at once: route 60 already saved, product 20 found and the ending not
// yet found. Each further row breaks one of them. Route 55 is moved on to 60 during the start, yet
// that start does not turn the mode on, even with product 20 found.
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
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.storedRoute);
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 20),
                         c.keyProductFound);
        // Route 202 is where route 60 leads in the stage master; setting it marks the ending as
        // found. The current route must still read 60 after the start.
        if (c.endingFound)
            VelmGlobalData::setRoute(202);
        GameMainScene* scene = sandbox.start();

        EXPECT_EQ(scene->isLastStageMode(), c.expectedMode);
        EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 60);
        EXPECT_TRUE(VelmGlobalData::checkRoute(60));
        // The last stage has no fan view at all, and its idles are silhouettes; outside the mode
        // both are the other way round.
        EXPECT_EQ(sandbox.getFans() == nullptr, c.expectedMode);
        for (engine::Node* child : sandbox.getLayer("idleObjLayer")->getChildren())
            EXPECT_EQ(dynamic_cast<IdleView*>(child)->isSilhouette(), c.expectedMode);
    }
}

TEST(MainSceneLastStageTest, OnlyTheLastDrumSoundsAndSlotProductsCostAThousandOnce) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 60);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 20), 1);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 20), 20);
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 3000);
    GameMainScene* scene = sandbox.start();
    ASSERT_TRUE(scene->isLastStageMode());
    // Long enough for exactly two strokes of the last drum, and for any crowd sound to show up in
    // the record if one were played.
    sandbox.sandbox.harness.stepSeconds(5);
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::LAST_DRUM), 2u);
    for (const char* crowd :
         {SoundFiles::DRUMS, SoundFiles::KANSEI_3SEC_1, SoundFiles::KANSEI_3SEC_2, SoundFiles::KANSEI_3SEC_3})
        EXPECT_EQ(sandbox.countPlayed(crowd), 0u) << crowd;

    const std::string flag =
        VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), 3);
    // Product 31 has slot 3, so it takes the flat 1000 and not the 800 of its master row: 3000
    // becomes 2000. Product 1 then takes its own 120, which leaves 1880.
    scene->execPutProduct(31);
    EXPECT_EQ(VelmGlobalData::getMoney(), 2000);
    EXPECT_EQ(sandbox.readInt(flag), 1);
    // A product without a slot costs its own price and sets no flag.
    scene->execPutProduct(1);
    EXPECT_EQ(VelmGlobalData::getMoney(), 1880);
    // Checks the neighbouring slots as well, so a flag written under a wrong index would be
    // noticed: slot 3 must read 1 and the other five 0.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(sandbox.readInt(VelmUtil::createIndexedKey(
                      SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), slot)),
                  slot == 3);
}

class MainScenePutTest : public ::testing::Test {
protected:
    // Saves the three amounts before the scene starts; fuel is what the store keeps as the current
    // money.
    GameMainScene* startWith(int fuel, int exp, int divergence) {
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), fuel);
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), exp);
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), divergence);
        return sandbox.start();
    }

    MainSceneSandbox sandbox;
};

TEST_F(MainScenePutTest, APutSpendsItsCostAndGrowsExperienceAndDivergenceUnderABanner) {
    // Starting at experience 2 keeps the put well below the sixth, so no warp resets the values
    // checked here: 500 - 120 = 380, 2 + 1 = 3 and 40 + 30 = 70.
    GameMainScene* scene = startWith(500, 2, 40);
    scene->execPutProduct(1);

    EXPECT_EQ(VelmGlobalData::getMoney(), 380);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 3);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 70);
    std::vector<ProductEffectView*> banners = sandbox.getBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->getProductId(), 1);
    float s = VelmGlobalData::sharedManager()->getScreenScale();
    // Both coordinates are design units times the screen scale; 160 is the middle of the 320 wide
    // frame, and the height is counted down from the scene's base line.
    EXPECT_EQ(banners[0]->getPosition(), engine::Vec2(160 * s, float(scene->getBaseY() - 180) * s));
    // Either of the two shot sounds may be played, so only their sum is fixed.
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::SHOT1) + sandbox.countPlayed(SoundFiles::SHOT2), 1u);
    EXPECT_TRUE(sandbox.parent->heard("onTutorialEvent", 5));
    EXPECT_FALSE(scene->isTimeTravelling());
    // The banner lives 0.9 s.
    sandbox.sandbox.harness.stepSeconds(1.0);
    EXPECT_TRUE(sandbox.getBanners().empty());
}

TEST_F(MainScenePutTest, APutThePlayerCannotPayDoesNothing) {
    // One short of product 1's price of 120, the nearest amount that must still be refused.
    GameMainScene* scene = startWith(119, 2, 40);
    scene->execPutProduct(1);

    EXPECT_EQ(VelmGlobalData::getMoney(), 119);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 2);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 40);
    EXPECT_TRUE(sandbox.getBanners().empty());
    EXPECT_FALSE(sandbox.parent->heard("onTutorialEvent", 5));
}

TEST_F(MainScenePutTest, TheSixthPutStartsTheWarpOnceAndTheStripTakesNothingMore) {
    // Experience 4 means four puts are done: the first event below makes five and changes nothing
    // else, the second makes six and starts the warp. Two puts at 120 leave 760 of the 1000.
    GameMainScene* scene = startWith(1000, 4, 0);
    scene->onShotButton();
    engine::Node* strip = scene->getChildByTag(GameMainScene::productsSideTableTag);
    ASSERT_NE(strip, nullptr);
    sandbox.sandbox.harness.stepSeconds(0.3);

    Variant product(1);
    // Goes through the event and not execPutProduct(), because the block during a warp is decided
    // where the event is read.
    scene->eventFromView("onProductsSideTableViewCellSelected", &product);
    EXPECT_FALSE(scene->isTimeTravelling());
    scene->eventFromView("onProductsSideTableViewCellSelected", &product);
    EXPECT_TRUE(scene->isTimeTravelling());
    // The warp silences everything once; the same count is checked again after the blocked events,
    // to show that none of them started a second warp.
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
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 0);
    // Still open because the close event was refused too; otherwise the strip would have been
    // closed in the middle of its slide.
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
    // Five puts are done, so a single one starts the warp. No divergence is saved, so it counts
    // from 0 and the put brings it to 30, the upper end of the band 0-30.
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 5);
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 500);
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    auto* first = dynamic_cast<GameMainScene*>(root->getCurrentChild());
    ASSERT_NE(first, nullptr);

    first->execPutProduct(1);
    // The next route is saved as soon as the warp starts, before the effect has played a frame.
    EXPECT_TRUE(first->isTimeTravelling());
    // Divergence 30 lies in route 0's first band, which leads to route 1.
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 1);
    // Stops after 1200 frames at the latest, so a warp that never ends fails the checks below and
    // does not hang the run. The root replaces the first scene on the way, so its pointer must not
    // be used after this loop.
    for (int frame = 0; frame < 60 * 20 && root->getCurrentSceneId() != RootScene::eventSceneId; ++frame)
        sandbox.sandbox.harness.step(1);
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId);
    EXPECT_NE(dynamic_cast<EventScene*>(root->getCurrentChild()), nullptr);
}

TEST(MainSceneEventTest, BadParametersAreIgnoredWithALogLine) {
    MainSceneSandbox sandbox;
    // Enough to pay for product 1, so a put that slipped through would show up as 380.
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 500);
    GameMainScene* scene = sandbox.start();
    // Names a product the player could buy, but as text: only the check for an integer keeps it
    // from being put.
    Variant text("1");
    // A Variant where a material is expected: the scene has to compare the pointer with the
    // materials it knows before using it as one.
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
    // All events go to the same scene without a reset, since none of them may leave a trace; one
    // set of checks afterwards covers them together.
    for (const auto& c : cases)
        scene->eventFromView(c.event, c.param);
    EXPECT_EQ(VelmGlobalData::getMoney(), 500);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 0);
    EXPECT_FALSE(scene->isTimeTravelling());
    EXPECT_FALSE(scene->isPanelOpen());
    EXPECT_FALSE(scene->getBoostClock().isActive());
    EXPECT_TRUE(sandbox.hasLogLineContaining("onProductsSideTableViewCellSelected without an integer"));
    EXPECT_TRUE(sandbox.hasLogLineContaining("onMaterialPicked without a material"));
}

TEST(MainSceneEventTest, AnUnknownTabButtonOnlyPlaysTheButtonSound) {
    MainSceneSandbox sandbox;
    GameMainScene* scene = sandbox.start();
    // Counted before the press, so that any view opened by the unknown button would change it.
    size_t children = scene->getChildrenCount();
    Variant button(9);
    scene->eventFromView("bottomButtonPressed", &button);
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::BUTTON), 1u);
    EXPECT_EQ(scene->getChildrenCount(), children);
    EXPECT_FALSE(scene->isPanelOpen());
    EXPECT_TRUE(scene->isCrowdSoundOn());
}

} // namespace

// Items added by a restored purchase show on the bottom tab at once, as the store holds them.
TEST(MainSceneShopTest, ARestoredPurchaseRedrawsTheBottomTabsCount) {
    // Each pack gets its own sandbox and root, so the stock of one does not add to the next.
    for (const char* pack : {"boost_5", "boost_11", "boost_18"}) {
        SCOPED_TRACE(pack);
        MainSceneSandbox sandbox;
        RootScene* root = RootScene::create();
        ASSERT_NE(root, nullptr);
        sandbox.sandbox.show(root);
        // start() is not used here, so the scene made by the root is set by hand; getBoostLabel()
        // reads through this pointer.
        sandbox.scene = dynamic_cast<GameMainScene*>(root->getCurrentChild());
        ASSERT_NE(sandbox.scene, nullptr);
        const std::string before = sandbox.getBoostLabel();

        root->eventFromNative("InAppPurchase_RecoverPurchase", pack, 0);
        sandbox.sandbox.harness.step();
        // The expected text is built from the store, so the test does not fix how many items a
        // pack adds. The comparison with the earlier label makes sure the stock did change;
        // without it a purchase that did nothing could pass.
        const std::string stock = "残" + std::to_string(VelmGlobalData::getCurrentPurchaseItemValue()) + "回";
        EXPECT_NE(stock, before);
        EXPECT_EQ(sandbox.getBoostLabel(), stock);
    }
}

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
    // The scene adds the shop as a direct child, so it is found by its type.
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<PurchaseItemView*>(child))
            shop = found;
    ASSERT_NE(shop, nullptr);

    // Sent to the shop as its own movie button would have it; the next frames give the refusal
    // time to come back and take the overlay down.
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
    // Counts by name alone in everything the parent has heard since the start, so a request is
    // seen whatever value came with it.
    auto countRequests = [&] {
        size_t count = 0;
        for (const auto& [name, value] : sandbox.parent->events)
            count += name == "drawBottomBanner";
        return count;
    };
    sandbox.sandbox.harness.step(2);
    EXPECT_EQ(countRequests(), 0u);
    scene->onBackFromInActive();
    // Three frames and not one: a request repeated on every frame would count 3.
    sandbox.sandbox.harness.step(3);
    EXPECT_EQ(countRequests(), 1u);
}

TEST(MainSceneBannerTest, UnderTheRootTheBannerIsShownAgainAfterTheBackground) {
    MainSceneSandbox sandbox;
    auto ads = std::make_unique<DesktopAdModule>();
    // Kept for reading the record after the module has been moved away; it is valid until the
    // instance is cleared at the end.
    DesktopAdModule* adModule = ads.get();
    AdModule::setInstance(std::move(ads));
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.sandbox.show(root);
    sandbox.sandbox.harness.step(1);
    // The banner may already have been shown while the root started, so only the increase after
    // the return counts.
    size_t shown = adModule->getShows().size();
    root->onGoToInActive();
    root->onBackFromInActive();
    sandbox.sandbox.harness.step(1);
    EXPECT_EQ(adModule->getShows().size(), shown + 1);
    // The root is removed before the ad module, so it never runs without one.
    root->removeFromParent();
    AdModule::setInstance(nullptr);
}
