#include "OffscreenSceneTest.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/scene/Scene.h"
#include "game/GameMainScene.h"
#include "game/HuntMaterialView.h"
#include "game/RecordingParentScene.h"
#include "support/ScreenshotComparison.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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
};

TEST_F(MainSceneScreenshotTest, TheStageOnRouteZeroMatchesTheReference) {
    // A player past the first run, on route 0 with product 1 and a field to fill.
    storeInt(SavedKeyTable::getText(SavedKey::GAME_INIT), 1);
    storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 1);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 240);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 2);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), 20);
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

    int materials = 0;
    for (Node* child : dynamic_cast<Node*>(scene->getObject("materialObjLayer"))->getChildren())
        materials += dynamic_cast<HuntMaterialView*>(child) != nullptr;
    EXPECT_EQ(materials, 6);
    EXPECT_EQ(scene->getObject("initFadeSprite"), nullptr);
    testing_support::expectMatchesScreenshot(target->readPixels(), "main_scene_route0", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
