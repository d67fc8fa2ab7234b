#include "OffscreenSceneTest.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "framework/CommonDialogView.h"
#include "game/BottomTabView.h"
#include "game/GameMainScene.h"
#include "game/HuntMaterialView.h"
#include "game/RecordingParentScene.h"
#include "support/ScreenshotComparison.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The main scene on route 0 as a player sees it on a 540 × 960 phone: the stage with six members, the
// crowd, six materials, the status bar and the bottom tab, drawn off screen with the packaged pictures,
// masters and fonts and compared with the reference in tests/fixtures/app. To remake the reference, run
// with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the picture before committing it.

namespace {

using namespace engine;

constexpr int frameWidth = 540;
constexpr int frameHeight = 960;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

void storeInt(const std::string& key, int value) {
    Variant stored(value);
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
}

class MainSceneScreenshotTest : public OffscreenSceneTest {
protected:
    MainSceneScreenshotTest() : OffscreenSceneTest(Size(frameWidth, frameHeight)) {}

    // A player past the first run, on route 0 with product 1 and a field to fill; the scene's opening is
    // over when it returns.
    GameMainScene* startOnRouteZero(int boostItems = 0) {
        storeInt(SavedKeyTable::getText(SavedKey::GAME_INIT), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 1);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 240);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 2);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), 20);
        storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), boostItems);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 1), 1);
        Variant clock(std::string("0"));
        VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), &clock,
                                        VelmUtil::KIND_TEXT);
        GameRandom::seed(8);

        RecordingParentScene* parent = RecordingParentScene::create();
        harness->getScene()->addChild(parent);
        auto* scene = new GameMainScene();
        scene->setUp(parent);
        scene->autorelease();
        parent->addChild(scene);
        // The parent already stands on the visible origin; the root places its child at its own origin.
        scene->setPosition(Vec2(0, 0));
        // The white cover and the materials' fade-in are over.
        harness->stepSeconds(0.5);
        return scene;
    }

    // Taps the middle of the picture of a single-button menu.
    void tapButton(Node* menu) {
        ASSERT_NE(menu, nullptr);
        Rect box = testing_support::Harness::getWorldBoundingBox(menu->getChildren().front());
        harness->tap(Vec2(box.getMidX(), box.getMidY()));
    }
};

TEST_F(MainSceneScreenshotTest, TheStageOnRouteZeroMatchesTheReference) {
    GameMainScene* scene = startOnRouteZero();
    std::vector<HuntMaterialView*> materials;
    for (Node* child : dynamic_cast<Node*>(scene->getObject("materialObjLayer"))->getChildren())
        if (auto* material = dynamic_cast<HuntMaterialView*>(child))
            materials.push_back(material);
    EXPECT_EQ(materials.size(), 6u);
    EXPECT_EQ(scene->getObject("initFadeSprite"), nullptr);
    testing_support::expectMatchesScreenshot(target->readPixels(), "main_scene_route0", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);

    // One material of each row collected: the fuel each gave rises in green where it was, over the wall
    // and over the crowd.
    for (HuntMaterialView* material : {materials.front(), materials.back()}) {
        Rect box = testing_support::Harness::getWorldBoundingBox(material);
        harness->tap(Vec2(box.getMidX(), box.getMidY()));
    }
    harness->stepSeconds(0.45);
    testing_support::expectMatchesScreenshot(target->readPixels(), "main_scene_fuel_rises", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

// The boost's question with its message, then the running boost told in red on the tab's dark well.
TEST_F(MainSceneScreenshotTest, TheBoostDialogAndARunningBoostMatchTheReferences) {
    GameMainScene* scene = startOnRouteZero(1);
    auto* tab = dynamic_cast<Node*>(scene->getObject("bottomTab"));
    ASSERT_NE(tab, nullptr);
    tapButton(tab->getChildByTag(BottomTabView::firstButtonTag + 3));
    harness->stepSeconds(0.5);
    std::vector<CommonDialogView*> dialogs;
    for (Node* child : scene->getChildren())
        if (auto* dialog = dynamic_cast<CommonDialogView*>(child))
            dialogs.push_back(dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    testing_support::expectMatchesScreenshot(target->readPixels(), "main_scene_boost_dialog", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);

    tapButton(dialogs[0]->getChildByTag(CommonDialogView::yesButtonTag));
    harness->stepSeconds(1.0);
    testing_support::expectMatchesScreenshot(target->readPixels(), "main_scene_boost_running",
                                             referenceFolder, ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
