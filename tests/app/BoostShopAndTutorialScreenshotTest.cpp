#include "OffscreenSceneTest.h"
#include "core/SavedKeyTable.h"
#include "core/TutorialIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/JournalRoot.h"
#include "framework/ViewHelper.h"
#include "host/GameComposition.h"
#include "platform/CoolDownButtonView.h"
#include "platform/PurchaseItemView.h"
#include "support/Harness.h"
#include "support/ScreenshotComparison.h"

#include <gtest/gtest.h>
#include <string>

// The boost shop, a text tutorial page and a tutorial dialog as a player sees them: the packaged
// pictures, fonts and tutorial master, drawn off screen at 270 × 480 and compared with the references
// in tests/fixtures/app. To remake a reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the
// picture before committing it.

namespace {

using namespace engine;
using testing_support::Harness;

void storeText(const char* key, const std::string& text) {
    Variant value(text);
    VelmUtil::setValueToUserDefault(key, &value, VelmUtil::KIND_TEXT);
}

const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

// 270 × 480: one pixel per design unit, the visible area 25 units in from the design's left edge.
class BoostShopAndTutorialScreenshotTest : public OffscreenSceneTest {
protected:
    BoostShopAndTutorialScreenshotTest() : OffscreenSceneTest(Size(270, 480)) {
        RootScene::setHooks(GameComposition::createRootHooks());
    }
    ~BoostShopAndTutorialScreenshotTest() override { RootScene::setHooks({}); }

    // The stage floor the scene draws under every panel and window.
    static void addStage(Node* scene) {
        if (Sprite* floor = ViewHelper::createSimpleSprite("Images/game/stage/s1_floor.png", Size(320, 300),
                                                           Vec2(160, 300), true))
            scene->addChild(floor);
    }
    JournalRoot* startRoot() {
        JournalRoot* root = JournalRoot::create();
        harness->getScene()->addChild(root);
        addStage(root->getCurrentChild());
        return root;
    }
};

TEST_F(BoostShopAndTutorialScreenshotTest, TheShopWithPricesStockAndBothCountdownsMatchesTheReference) {
    const int64_t now = harness->getClock().getWallSeconds();
    VelmGlobalData::setTutorialState(TutorialIds::SHOP_WELCOME);
    VelmGlobalData::addPurchaseItemValue(3);
    storeText(SavedKeyTable::getText(SavedKey::LAST_AD_MOVIE_DATE), std::to_string(now - 100));
    storeText(SavedKeyTable::getText(SavedKey::BOOST_TIME), std::to_string(now - 300));

    SilentParent* host = SilentParent::create();
    host->setPosition(Director::getInstance()->getVisibleOrigin());
    harness->getScene()->addChild(host);
    addStage(host);
    // The bottom tab's background, raised behind the shop as the main scene does for its panels.
    if (Sprite* tab = ViewHelper::createSimpleSprite("Images/bottom_tab/bottom_tab_bg.png", Size(320, 400),
                                                     Vec2(0, 405), false))
        host->addChild(tab);
    PurchaseItemView* shop = PurchaseItemView::createWithParamParent(nullptr, host);
    ASSERT_NE(shop, nullptr);
    host->addChild(shop);
    harness->step(2);

    auto countdown = [shop](int tag) {
        return static_cast<Label*>(shop->getChildByTag(tag)->getChildByTag(CoolDownButtonView::countdownTag))
            ->getString();
    };
    EXPECT_EQ(countdown(PurchaseItemView::movieButtonTag), "07 : 20");
    EXPECT_EQ(countdown(PurchaseItemView::shareButtonTag), "10 : 00");
    testing_support::expectMatchesScreenshot(target->readPixels(), "boost_shop", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

TEST_F(BoostShopAndTutorialScreenshotTest, TheFirstTutorialPageAndTheShopTutorialDialogMatchTheReferences) {
    const struct {
        int id;
        // Long enough for the entrance and, for a dialog, its texts and button.
        double openSeconds;
        const char* reference;
    } cases[] = {{1, 0.5, "text_tutorial_page"}, {8, 0.6, "tutorial_dialog"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        JournalRoot* root = startRoot();
        root->onTutorialEvent(c.id, false);
        harness->stepSeconds(c.openSeconds);
        testing_support::expectMatchesScreenshot(target->readPixels(), c.reference, referenceFolder,
                                                 ORVANTA_APP_TEST_OUTPUT);
        root->removeFromParent();
    }
}

} // namespace
