// The information window, the power-up screen and the warp as a player sees them: the packaged pictures and
// bitmap fonts on the fixture masters, drawn off screen at 270 × 480 and compared with the references in
// tests/fixtures/app. To remake a reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the
// picture before committing it.
#include "OffscreenSceneTest.h"
#include "core/PlayerProgress.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "powerup/PowerUpView.h"
#include "support/ScreenshotComparison.h"
#include "timetravel/InfoView.h"
#include "timetravel/TimeTravelEffectView.h"
#include "timetravel/TravelSandbox.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

class TravelScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = drawFramesOffscreen(Size(frameWidth, frameHeight));
        ASSERT_TRUE(target);
        Director* director = Director::getInstance();
        parent = RecordingParentLayer::create();
        // Where every scene of the game stands: on the visible area's origin.
        parent->setPosition(director->getVisibleOrigin());
        sandbox.harness.getScene()->addChild(parent);
    }
    void TearDown() override { Director::getInstance()->setFrameRenderer(nullptr); }

    void expectMatches(const std::string& name) {
        testing_support::expectMatchesScreenshot(target->readPixels(), name, referenceFolder,
                                                 ORVANTA_APP_TEST_OUTPUT);
    }

    TravelSandbox sandbox{Size(frameWidth, frameHeight)};
    std::unique_ptr<SdlOffscreenTarget> target;
    RecordingParentLayer* parent = nullptr;
};

// Three routes found, the middle one current: the header with its two bands, three columns with their
// notes, branches and marks, scrolled to the current year.
TEST_F(TravelScreenshotTest, InformationWindowWithATimeLineOfThreeRoutesMatchesTheReference) {
    for (int route : {0, 3, 5, 101})
        VelmGlobalData::setRoute(route);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 3);
    InfoView* view = InfoView::createWithParamParent(nullptr, parent);
    ASSERT_NE(view, nullptr);
    parent->addChild(view);
    sandbox.harness.stepSeconds(0.5);
    expectMatches("info_view_three_routes");
}

// Level 3 with three modules on offer, sound on, and the advertisement strip of a finished tutorial 3.
TEST_F(TravelScreenshotTest, PowerUpScreenMatchesTheReference) {
    VelmGlobalData::setArchive(1, 3);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 1000);
    for (int product : {1, 3, 4})
        TravelSandbox::storeInt(
            VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), product), 1);
    VelmGlobalData::setTutorialState(3);
    PowerUpView* view = PowerUpView::createWithParamParent(nullptr, parent);
    ASSERT_NE(view, nullptr);
    parent->addChild(view);
    sandbox.harness.stepSeconds(0.5);
    expectMatches("power_up_screen");
}

// Short of fuel for both asks: the raise's sign over its button and a module card's sign over the card,
// each clear in its middle so what it lies on still reads.
TEST_F(TravelScreenshotTest, PowerUpScreenShortOfFuelShowsItsSignsOverWhatTheyAnswer) {
    VelmGlobalData::setArchive(1, 3);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 10);
    TravelSandbox::storeInt(
        VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 1), 1);
    VelmGlobalData::setTutorialState(3);
    PowerUpView* view = PowerUpView::createWithParamParent(nullptr, parent);
    ASSERT_NE(view, nullptr);
    parent->addChild(view);
    sandbox.harness.stepSeconds(0.5);
    auto tapMenu = [this](Node* menu) {
        ASSERT_NE(menu, nullptr);
        Rect box = testing_support::Harness::getWorldBoundingBox(menu->getChildren().front());
        sandbox.harness.tap(Vec2(box.getMidX(), box.getMidY()));
    };
    tapMenu(view->getChildByTag(PowerUpView::powerUpButtonTag));
    Node* card = view->getChildByTag(PowerUpView::moduleLayerTag)->getChildren().front();
    Node* cardButton = nullptr;
    for (Node* child : card->getChildren())
        if (dynamic_cast<Menu*>(child))
            cardButton = child;
    tapMenu(cardButton);
    // Faded in and held.
    sandbox.harness.stepSeconds(0.3);
    expectMatches("power_up_short_of_fuel");
}

// The end of a route as the warp's last cycle shows it: noise, the year, the title shrunk to fit between
// the margins, and the result.
TEST_F(TravelScreenshotTest, WarpShowsALongRouteTitleWholeAndMatchesTheReference) {
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 3);
    TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), 100);
    Variant kind(WarpKinds::ROUTE_END);
    TimeTravelEffectView* view = TimeTravelEffectView::createWithParamParent(&kind, parent);
    ASSERT_NE(view, nullptr);
    parent->addChild(view);
    view->getChildByTag(TimeTravelEffectView::noiseTag)->setVisible(true);
    for (int i = 0; i < TimeTravelEffectView::labelCount; ++i)
        view->getChildByTag(TimeTravelEffectView::firstLabelTag + i)->setVisible(true);
    sandbox.harness.stepSeconds(0.1);
    expectMatches("warp_route_end");
}

} // namespace
