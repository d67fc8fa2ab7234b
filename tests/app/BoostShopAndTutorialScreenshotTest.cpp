#include "core/CoreSandbox.h"
#include "core/SavedKeys.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "framework/AlphaLayer.h"
#include "framework/JournalRoot.h"
#include "framework/VelmCallBack.h"
#include "framework/ViewHelper.h"
#include "platform/CoolDownButtonView.h"
#include "platform/PurchaseItemView.h"
#include "support/Harness.h"
#include "support/ScreenshotComparison.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The boost shop, a text tutorial page and a tutorial dialog as a player sees them: the packaged
// pictures, fonts and tutorial master, drawn off screen at 270 × 480 and compared with the references
// in tests/fixtures/app. To remake a reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 and look at the
// picture before committing it.

namespace {

using namespace engine;
using testing_support::Harness;

constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

// The shop's parent, as the main game scene would be; it ignores what it hears.
class ShopHost : public AlphaLayer, public VelmCallBack {
public:
    static ShopHost* create() {
        auto* host = new ShopHost();
        host->autorelease();
        return host;
    }
    void eventFromView(const char*, void*) override {}
};

void storeText(const char* key, const std::string& text) {
    Variant value(text);
    VelmUtil::setValueToUserDefault(key, &value, VelmUtil::KIND_TEXT);
}

class BoostShopAndTutorialScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // After the sandbox, which points the resources at a folder of its own.
        FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        TextureCache::getInstance()->removeAllTextures();
        harness = std::make_unique<Harness>(Size(frameWidth, frameHeight));
        target = SdlOffscreenTarget::create(frameWidth, frameHeight);
        ASSERT_TRUE(target);
        Director* director = Director::getInstance();
        director->setFrameRenderer([this, director](const DrawList& list) {
            target->renderFrame(list, *director->getOpenGLView());
        });
    }
    void TearDown() override {
        harness.reset();
        target.reset();
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::removeCachedConfigurations();
    }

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

    // Declared first: the store and the game's singletons outlive the director.
    CoreSandbox core;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<SdlOffscreenTarget> target;
};

TEST_F(BoostShopAndTutorialScreenshotTest, TheShopWithPricesStockAndBothCountdownsMatchesTheReference) {
    const int64_t now = harness->getClock().getWallSeconds();
    VelmGlobalData::setTutorialState(PurchaseItemView::shopTutorialId);
    VelmGlobalData::addPurchaseItemValue(3);
    storeText(SavedKeys::LAST_AD_MOVIE_DATE, std::to_string(now - 100));
    storeText(SavedKeys::BOOST_TIME, std::to_string(now - 300));

    ShopHost* host = ShopHost::create();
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

TEST_F(BoostShopAndTutorialScreenshotTest, ATextTutorialPageMatchesTheReference) {
    JournalRoot* root = startRoot();
    root->onTutorialEvent(1, false);
    harness->stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(), "text_tutorial_page", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

TEST_F(BoostShopAndTutorialScreenshotTest, ATutorialDialogMatchesTheReference) {
    JournalRoot* root = startRoot();
    root->onTutorialEvent(8, false);
    harness->stepSeconds(0.6);
    testing_support::expectMatchesScreenshot(target->readPixels(), "tutorial_dialog", referenceFolder,
                                             ORVANTA_APP_TEST_OUTPUT);
}

} // namespace
