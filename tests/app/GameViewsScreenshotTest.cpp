/*
 * Builds the main game's views on a plain layer and checks one frame of them against a stored
 * picture. The fixture first sends the director's frames to an off-screen target, then fills the
 * sandbox's masters and saved values, and last fixes the random seed. The test creates its views
 * after that, so they start from this state. Stepping the harness runs the strip's opening, and
 * the pixels are then read back from the target and compared.
 */
#include "OffscreenSceneTest.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/runtime/Director.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "framework/AlphaLayer.h"
#include "framework/ViewHelper.h"
#include "game/BottomTabView.h"
#include "game/FanView.h"
#include "game/GameViewSandbox.h"
#include "game/IdleView.h"
#include "game/ProductsSideTableView.h"
#include "game/UpperTabView.h"
#include "support/ScreenshotComparison.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The main game's own views as a player sees them on a 9:16 phone (540 × 960): the status bar with
// three bands, five members and the crowd on the stage line, and the product strip open over the raised
// bottom tab, drawn off screen from the packaged pictures and fonts and compared with the reference in
// tests/fixtures/app. To remake it, run with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the picture.

namespace {

using namespace engine;

// The sandbox and the off-screen target both take this size, so the two agree on the frame.
constexpr int frameWidth = 540;
constexpr int frameHeight = 960;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

class GameViewsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = drawFramesOffscreen(Size(frameWidth, frameHeight));
        // A fatal failure in SetUp makes GoogleTest skip the test body, which uses target without
        // checking it again.
        ASSERT_TRUE(target);
        // The three ranges follow on without gaps; the divergence of 90 stored below lies within
        // the second, 61-150.
        sandbox.writeMaster("stage_master.csv",
                            {"1,2,0,1,0-60,a,0", "2,2,0,2,61-150,b,0", "3,2,0,3,151-300,c,0"});
        sandbox.writeMaster("route_master.csv", {"0,2025,a,b,0,0"});
        sandbox.writeMaster("product_master.csv",
                            {"1,ペンライト,0,a,0,0,10,60,0", "2,手作りうちわ,0,b,0,0,20,150,0",
                             "3,紙吹雪,0,c,0,0,35,300,0",
                             "4,とても遠くまで飛ぶ特効花火です,0,d,0,0,80,900,0"});
        // Ids 1 to 4 match the four rows of the product master above, so a row added there needs
        // this bound raised too.
        for (int id = 1; id <= 4; ++id)
            GameViewSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), id), 1);
        GameViewSandbox::storeInt(
            VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), 2), 1);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 200);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), 90);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 2);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 3);
        // A fixed seed, set before any view exists, keeps random draws the same from run to run;
        // another seed could change the picture.
        GameRandom::seed(1);
    }

    void TearDown() override {
        target.reset();
        BMFontConfiguration::removeCachedConfigurations();
    }

    GameViewSandbox sandbox{{"Images/idles", "Images/fans", "Images/common", "Images/upper_tab",
                             "Images/info", "Images/bottom_tab", "Images/game/tableview", "app_fonts"},
                            Size(frameWidth, frameHeight)};
    RecordingParent parent;
    std::unique_ptr<SdlOffscreenTarget> target;
};

TEST_F(GameViewsScreenshotTest, StatusBarStageActorsAndTheOpenProductStripMatchTheReference) {
    // Where every scene of the game stands: on the visible area's origin.
    AlphaLayer* scene = AlphaLayer::create();
    scene->setAnchorPoint(Vec2());
    scene->setPosition(Director::getInstance()->getVisibleOrigin());
    sandbox.show(scene);
    // setOrigin is given unscaled units here, so the visible height is divided by the scale before
    // it places the bar at the top edge.
    float screenHeight = Director::getInstance()->getVisibleSize().height / ViewHelper::getScale();
    // The stage line of a 568-unit-high screen.
    const float baseY = 503;

    FanView* crowd = FanView::createWithParam(nullptr);
    scene->addChild(crowd);
    // With baseY 503 the crowd's origin is at 253, while the members below stand at 323, spaced 60
    // units apart.
    ViewHelper::setOrigin(crowd, 0, baseY - 250);
    const float memberX[] = {42, 102, 162, 222, 282};
    for (int i = 0; i < 5; ++i) {
        // The map holds only a pointer to this local, so the view must be created within the same
        // pass of the loop.
        Variant memberId(i + 1);
        ViewParamMap params{{"memberId", &memberId}};
        IdleView* member = IdleView::createWithParam(&params);
        scene->addChild(member);
        member->setPos(Vec2(memberX[i], baseY - 180));
    }

    UpperTabView* bar = UpperTabView::createWithParamParent(nullptr, &parent);
    scene->addChild(bar);
    ViewHelper::setOrigin(bar, 0, screenHeight);

    BottomTabView* tab = BottomTabView::createWithParamParent(nullptr, &parent);
    scene->addChild(tab);
    ViewHelper::setOrigin(tab, 0, 165);
    tab->changeTouchableState(false, false);
    tab->onChangeMode(BottomTabButton::products, true);

    Variant lastStage(0);
    ProductsSideTableView* strip = ProductsSideTableView::createWithParamParent(&lastStage, &parent);
    scene->addChild(strip, 0, ProductsSideTableView::tableTag);
    // The strip starts 500 units down, out of its resting place, and slides to the origin.
    // viewMove takes its goal already scaled, hence getScalePos.
    ViewHelper::setOrigin(strip, 0, -500);
    Vec2 open = ViewHelper::getScalePos(0, 0);
    ViewHelper::viewMove(strip, 0.2f, open.x, open.y);
    // The 0.5 s outlasts the 0.2 s slide, so the picture shows the strip at rest; a step shorter
    // than the slide would catch it on its way.
    sandbox.harness.stepSeconds(0.5);

    testing_support::expectMatchesScreenshot(target->readPixels(), "game_views", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
