/*
 * Drives the power-up screen through simulated taps and checks what the player would see, what is
 * stored and which events reach the parent. The fixture's sandbox supplies the saved values and
 * the harness; a recording parent layer sits in its scene and receives the events. A typical test
 * writes level, fuel and found modules, opens the screen, taps a button, confirms a dialog if one
 * comes up, and then reads labels, cards and fuel back. Saved values must be written before the
 * screen is created, and a screen has to be removed before the next is opened, since several tests
 * open more than one.
 */
#include "powerup/PowerUpView.h"

#include "core/GameSettings.h"
#include "core/SavedKeyTable.h"
#include "core/VelmSoundManager.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WebView.h"
#include "framework/AutoFadeSpriteView.h"
#include "framework/CommonDialogView.h"
#include "framework/RecordingAudio.h"
#include "framework/ViewHelper.h"
#include "powerup/PowerUpEvents.h"
#include "powerup/PowerUpFiles.h"
#include "powerup/PowerUpProductView.h"
#include "powerup/ProductDetailView.h"
#include "support/TestApplication.h"
#include "timetravel/TravelSandbox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::Harness;

// The point is in world coordinates, the space the harness taps in, so nodes can be nested at any
// depth.
Vec2 centreOf(engine::Node* node) {
    engine::Rect box = Harness::getWorldBoundingBox(node);
    return Vec2(box.getMidX(), box.getMidY());
}

// Relies on the first child of the menu being a sprite item, as the cast is unchecked. A null menu
// gives null, which tapItem turns into a test failure instead of a crash.
engine::MenuItemSprite* getItem(engine::Node* menu) {
    return menu ? static_cast<engine::MenuItemSprite*>(menu->getChildren().front()) : nullptr;
}

// The predicate has already proved the type with dynamic_cast, so the static_cast below is enough.
// Subclasses of T are found as well, and no match gives an empty vector.
template <typename T> std::vector<T*> findOfKind(engine::Node* root) {
    std::vector<T*> found;
    for (engine::Node* node :
         Harness::findAll(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        found.push_back(static_cast<T*>(node));
    return found;
}

// GoogleTest builds a new fixture object for each test, so sandbox and parent start afresh per
// test, but not per row of a test's case table.
class PowerUpViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = RecordingParentLayer::create();
        // For this event the tests compare the recorded number with the fuel spent.
        // CLOSE_PRODUCT_DETAIL_VIEW is not listed here and is heard with 0.
        parent->setIntegerEvents({PowerUpEvents::SOME_THING_POWER_UP});
        sandbox.harness.getScene()->addChild(parent);
    }

    // Stores the state first and creates the view afterwards, then steps one frame so the screen
    // is running before anything is tapped. It only ever sets found flags to 1, so flags from an
    // earlier call in the same test stay set unless the test clears them. The result is null if
    // creation fails; otherwise the view stays under the parent until the test removes it.
    PowerUpView* openScreen(int level, int fuel, std::initializer_list<int> foundProducts = {}) {
        VelmGlobalData::setArchive(1, level);
        TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), fuel);
        for (int id : foundProducts)
            TravelSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), id), 1);
        // The same layer is handed over as event receiver and, below, becomes the node that holds
        // the view.
        PowerUpView* view = PowerUpView::createWithParamParent(nullptr, parent);
        if (view)
            parent->addChild(view);
        sandbox.harness.step();
        return view;
    }

    // Goes through the touch path with a tap at the middle of the visible image, not by calling
    // the item's callback, so a covered or disabled button shows up as a missing reaction.
    void tapItem(engine::MenuItemSprite* item) {
        ASSERT_NE(item, nullptr);
        sandbox.harness.tap(centreOf(item->getNormalImage()));
    }

    // Taps OK on the dialog the screen opened last, once it is open.
    void confirmDialog(PowerUpView* view) {
        // Exactly one dialog may be under the view. A dialog left over from an earlier
        // confirmation would make the choice ambiguous, so that fails here.
        auto dialogs = findOfKind<CommonDialogView>(view);
        ASSERT_EQ(dialogs.size(), 1u);
        sandbox.harness.stepSeconds(0.5);
        tapItem(getItem(dialogs[0]->getChildByTag(CommonDialogView::yesButtonTag)));
        sandbox.harness.step();
    }

    // A missing node and a node that is no label both end in the cast giving null, and the fixed
    // text then makes the failed comparison readable.
    std::string labelText(PowerUpView* view, int tag) {
        auto* label = dynamic_cast<engine::Label*>(view->getChildByTag(tag));
        return label ? label->getString() : "(no label)";
    }

    // Reads the content size, which is in points and does not include the node's scale. The gauge
    // node must exist.
    float gaugeWidth(PowerUpView* view) {
        return view->getChildByTag(PowerUpView::gaugeFillTag)->getContentSize().width;
    }

    // Collects the ids in the order the search meets the cards, so comparing with a list checks
    // both which modules are on the page and their order.
    std::vector<int> shownCards(PowerUpView* view) {
        std::vector<int> ids;
        for (PowerUpProductView* card :
             findOfKind<PowerUpProductView>(view->getChildByTag(PowerUpView::moduleLayerTag)))
            ids.push_back(card->getProductId());
        return ids;
    }

    TravelSandbox sandbox;
    // Plain pointer without ownership; the scene that SetUp adds the layer to keeps it alive.
    RecordingParentLayer* parent = nullptr;
};

// The short-of-fuel sign, 70 × 40, centred where the screen puts it in its parent.
void expectSignAt(engine::Node* sign, float x, float y) {
    // The coordinates are given in unscaled design units and multiplied here. The position is
    // relative to the sign's parent, so the same helper serves the sign on the screen and the one
    // on a card, while the size is measured in world space.
    const float s = ViewHelper::getScale();
    EXPECT_EQ(sign->getPosition(), Vec2(x * s, y * s));
    engine::Rect box = Harness::getWorldBoundingBox(sign);
    EXPECT_NEAR(box.size.width, 70 * s, 1e-3);
    EXPECT_NEAR(box.size.height, 40 * s, 1e-3);
}

// Level 1 with 99 fuel only flashes the sign; with 100 it asks, and OK raises the level for the cost;
// from 9 the raise reaches the top, where the button is off.
TEST_F(PowerUpViewTest, RaisingTheAmplifierSpendsTheCostOfTheLevel) {
    // Points per texture pixel. The gauge grows by 20 pixels a level, so level 2 is expected to be
    // 40 * pixel points wide.
    const float pixel = 1 / engine::Director::getCurrentContentScale();
    // The cost column shows the price of the next raise after the tap. From level 1 the raise
    // costs 100, and once level 2 is reached the label asks for 250. From level 9 it costs 2500 -
    // 500 = 2000, and at level 10 there is no next price.
    const struct {
        const char* name;
        int level;
        int fuel;
        bool asks;
        int levelAfter;
        int fuelAfter;
        std::string cost;
        std::string rank;
        bool buttonEnabled;
    } cases[] = {
        {"not enough", 1, 99, false, 1, 99, "※燃料を\n 100消費", "※現在 = 普通のファン", true},
        {"exactly enough", 1, 100, true, 2, 0, "※燃料を\n 250消費", "※現在 = 濃いめのファン", true},
        {"to the top", 9, 2500, true, 10, 500, "MAX\n LEVEL", "※現在 = 真のファン", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is shared by the rows, so events of the previous row have to go before this
        // one is compared.
        parent->heard.clear();
        PowerUpView* view = openScreen(c.level, c.fuel);
        ASSERT_NE(view, nullptr);
        tapItem(getItem(view->getChildByTag(PowerUpView::powerUpButtonTag)));
        // Sign and dialog exclude each other: too little fuel gives one sign and no dialog, enough
        // fuel the reverse.
        EXPECT_EQ(findOfKind<AutoFadeSpriteView>(view).size(), c.asks ? 0u : 1u);
        for (AutoFadeSpriteView* sign : findOfKind<AutoFadeSpriteView>(view))
            expectSignAt(sign, 250, 320);
        if (c.asks) {
            confirmDialog(view);
        } else {
            EXPECT_TRUE(findOfKind<CommonDialogView>(view).empty());
        }

        EXPECT_EQ(VelmGlobalData::checkArchive(1), c.levelAfter);
        EXPECT_EQ(VelmGlobalData::getMoney(), c.fuelAfter);
        EXPECT_EQ(labelText(view, PowerUpView::costLabelTag), c.cost);
        EXPECT_EQ(labelText(view, PowerUpView::fanRankTag), c.rank);
        EXPECT_FLOAT_EQ(gaugeWidth(view), 20.0f * float(c.levelAfter) * pixel);
        EXPECT_EQ(getItem(view->getChildByTag(PowerUpView::powerUpButtonTag))->isEnabled(), c.buttonEnabled);
        // The event carries the amount spent, not the fuel left: 100 - 0 = 100 in the second row
        // and 2500 - 500 = 2000 in the third. A refused raise must send nothing.
        const std::vector<RecordingParentLayer::Heard> expected =
            c.asks ? std::vector<RecordingParentLayer::Heard>{{PowerUpEvents::SOME_THING_POWER_UP,
                                                               c.fuel - c.fuelAfter}}
                   : std::vector<RecordingParentLayer::Heard>{};
        EXPECT_EQ(parent->heard, expected);
        // Takes the screen out before the next row opens its own in the same place, where the old
        // buttons could otherwise get the taps.
        view->removeFromParent();
    }
}

// A level outside 1–10 (a first run cut short leaves 0) shows an empty rank and a gauge kept in its cells.
TEST_F(PowerUpViewTest, LevelOutsideTheRankListShowsAnEmptyRankAndAClampedGauge) {
    const float pixel = 1 / engine::Director::getCurrentContentScale();
    // The gauge is held between 0 and 10 cells, so level 40 is as wide as level 10. Level 0 is
    // treated as having a price of 0, while levels above the top show the same text as the top.
    const struct {
        int level;
        int cells;
        std::string cost;
    } cases[] = {
        {0, 0, "※燃料を\n 0消費"}, {11, 10, "MAX\n LEVEL"}, {12, 10, "MAX\n LEVEL"}, {40, 10, "MAX\n LEVEL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PowerUpView* view = openScreen(c.level, 0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(labelText(view, PowerUpView::fanRankTag), "※現在 = ");
        EXPECT_EQ(labelText(view, PowerUpView::costLabelTag), c.cost);
        EXPECT_FLOAT_EQ(gaugeWidth(view), 20.0f * float(c.cells) * pixel);
        view->removeFromParent();
    }
}

// Three modules fit one page; four make two, with "next" only on the first and "prev" only on the last.
TEST_F(PowerUpViewTest, ModulesAreShownThreeAPageWithPagingButtons) {
    // Pages count from 0, and a last page of -1 means there is nothing to show. The third row
    // lists its ids out of order to show that the cards come sorted by id, not in the order they
    // were stored.
    const struct {
        std::vector<int> found;
        int lastPage;
        std::vector<int> firstPage;
        bool next;
    } cases[] = {
        {{}, -1, {}, false},
        {{1, 2, 3}, 0, {1, 2, 3}, false},
        {{2, 4, 1, 3}, 1, {1, 2, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found.size());
        PowerUpView* view = openScreen(1, 0);
        for (int id : c.found)
            TravelSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), id), 1);
        view->removeFromParent();
        // This second screen is the one checked: it is created after the found flags were stored,
        // the first one before.
        view = openScreen(1, 0);
        engine::Node* layer = view->getChildByTag(PowerUpView::moduleLayerTag);
        EXPECT_EQ(view->getLastPage(), c.lastPage);
        EXPECT_EQ(shownCards(view), c.firstPage);
        EXPECT_EQ(layer->getChildByTag(PowerUpView::prevButtonTag), nullptr);
        EXPECT_EQ(layer->getChildByTag(PowerUpView::nextButtonTag) != nullptr, c.next);
        EXPECT_EQ(layer->getChildByTag(PowerUpView::noModuleLabelTag) != nullptr, c.found.empty());
        const auto cards = findOfKind<PowerUpProductView>(layer);
        // Cards stand side by side 106 apart, at x = 0, 106 and 212, on one common height.
        for (size_t k = 0; k < cards.size(); ++k)
            EXPECT_EQ(cards[k]->getPosition(), Vec2(106.0f * float(k), 207));
        // The layer pointer fetched before the tap is used again afterwards: turning the page
        // replaces the layer's children, not the layer itself. Of four modules, page 1 holds just
        // the fourth.
        if (c.next) {
            tapItem(getItem(layer->getChildByTag(PowerUpView::nextButtonTag)));
            EXPECT_EQ(view->getCurrentPage(), 1);
            EXPECT_EQ(shownCards(view), std::vector<int>{4});
            EXPECT_NE(layer->getChildByTag(PowerUpView::prevButtonTag), nullptr);
            EXPECT_EQ(layer->getChildByTag(PowerUpView::nextButtonTag), nullptr);
        }
        view->removeFromParent();
        // The stored flags outlive the view, so they are reset to keep one row's modules out of
        // the next row.
        for (int id : c.found)
            TravelSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), id), 0);
    }
}

// A card whose price equals the fuel asks to buy; one fuel less flashes the sign on the card.
TEST_F(PowerUpViewTest, CardAsksOnlyWhenTheFuelCoversItsPrice) {
    // Both sides of the limit for module 4, which costs 400: equal fuel is enough, 399 is not.
    const struct {
        int fuel;
        bool asks;
    } cases[] = {{400, true}, {399, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuel);
        PowerUpView* view = openScreen(1, c.fuel, {4});
        ASSERT_NE(view, nullptr);
        auto cards = findOfKind<PowerUpProductView>(view);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0]->getPrice(), 400);
        tapItem(getItem(findOfKind<engine::Menu>(cards[0]).front()));
        // Searched under the card, not the screen, because the sign belongs to the card that was
        // tapped.
        EXPECT_EQ(findOfKind<AutoFadeSpriteView>(cards[0]).size(), c.asks ? 0u : 1u);
        for (AutoFadeSpriteView* sign : findOfKind<AutoFadeSpriteView>(cards[0]))
            expectSignAt(sign, 50, 40);
        auto dialogs = findOfKind<CommonDialogView>(view);
        ASSERT_EQ(dialogs.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(findLabels(dialogs[0], "新規言霊モジュールを搭載しますか？").size(), 1u);
        }
        view->removeFromParent();
    }
}

// Buying the only module of the last page moves back a page and presents it; buying the very last
// module leaves system message 2 in the list.
TEST_F(PowerUpViewTest, BuyingModulesShowsTheDetailAndKeepsThePageInRange) {
    // The fuel equals the sum of the four prices, 400 + 100 + 200 + 300 = 1000, so each purchase
    // is affordable and the last one brings it to exactly 0.
    PowerUpView* view = openScreen(1, 1000, {1, 2, 3, 4});
    engine::Node* layer = view->getChildByTag(PowerUpView::moduleLayerTag);
    tapItem(getItem(layer->getChildByTag(PowerUpView::nextButtonTag)));
    tapItem(getItem(findOfKind<engine::Menu>(findOfKind<PowerUpProductView>(layer).front()).front()));
    confirmDialog(view);

    EXPECT_EQ(TravelSandbox::readInt(
                  VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 4)),
              1);
    EXPECT_EQ(VelmGlobalData::getMoney(), 600);
    EXPECT_EQ(parent->heard,
              (std::vector<RecordingParentLayer::Heard>{{PowerUpEvents::SOME_THING_POWER_UP, 400}}));
    // Module 4 was alone on page 1. With three modules left the last page is 0, so the current
    // page has to follow it down or it would point past the end.
    EXPECT_EQ(view->getCurrentPage(), 0);
    EXPECT_EQ(view->getLastPage(), 0);
    EXPECT_EQ(shownCards(view), (std::vector<int>{1, 2, 3}));
    auto details = findOfKind<ProductDetailView>(view);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]->getLocalZOrder(), ProductDetailView::zOrder);
    // While the detail is up, it is the only visible child of the screen; closing it must make the
    // others visible again, which is checked further down.
    for (engine::Node* child : view->getChildren())
        EXPECT_EQ(child->isVisible(), child == details[0]);
    EXPECT_EQ(findLabels(details[0], "新たなモジュールを搭載しました").size(), 1u);
    EXPECT_EQ(findLabels(details[0], "はちまき").size(), 1u);
    EXPECT_EQ(findLabels(details[0], "気合い\nの印").size(), 1u);
    EXPECT_EQ(findLabels(details[0], "α＝+9").size(), 1u);
    EXPECT_EQ(findLabels(details[0], "消費燃料 40").size(), 1u);

    sandbox.harness.stepSeconds(0.5);
    tapItem(getItem(findOfKind<engine::Menu>(details[0]).front()));
    sandbox.harness.step();
    EXPECT_TRUE(findOfKind<ProductDetailView>(view).empty());
    for (engine::Node* child : view->getChildren())
        EXPECT_TRUE(child->isVisible());

    // The first card is bought each time. The remaining cards move up after a purchase, so this
    // takes module 1, then module 2, and leaves module 3. Each detail window is closed before the
    // next round, since it would take the tap meant for the card.
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        tapItem(getItem(findOfKind<engine::Menu>(findOfKind<PowerUpProductView>(layer).front()).front()));
        confirmDialog(view);
        sandbox.harness.stepSeconds(0.5);
        tapItem(getItem(findOfKind<engine::Menu>(findOfKind<ProductDetailView>(view).front()).front()));
    }
    // One module is still for sale here, so the empty-list message must not show yet.
    EXPECT_EQ(layer->getChildByTag(PowerUpView::noModuleLabelTag), nullptr);
    tapItem(getItem(findOfKind<engine::Menu>(findOfKind<PowerUpProductView>(layer).front()).front()));
    confirmDialog(view);
    EXPECT_EQ(VelmGlobalData::getMoney(), 1000 - 400 - 100 - 200 - 300);
    EXPECT_EQ(view->getLastPage(), -1);
    auto* empty = dynamic_cast<engine::Label*>(layer->getChildByTag(PowerUpView::noModuleLabelTag));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "未搭載のモジュールは\n　　現在ありません。");
}

// The switch turns all sound off and on, and the choice is what the next run starts with.
TEST_F(PowerUpViewTest, SoundSwitchSurvivesARestart) {
    // Tells the on and off pictures apart by texture pointer. This works because the cache hands
    // out the same texture again for a path already loaded.
    auto buttonTexture = [](PowerUpView* view) {
        return static_cast<engine::Sprite*>(
                   getItem(view->getChildByTag(PowerUpView::soundButtonTag))->getNormalImage())
            ->getTexture();
    };
    auto texture = [](const char* path) { return engine::TextureCache::getInstance()->addImage(path); };
    PowerUpView* view = openScreen(1, 0);
    EXPECT_EQ(buttonTexture(view), texture(PowerUpFiles::SOUND_ON));
    tapItem(getItem(view->getChildByTag(PowerUpView::soundButtonTag)));
    EXPECT_FALSE(VelmSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(buttonTexture(view), texture(PowerUpFiles::SOUND_OFF));
    view->removeFromParent();
    sandbox.harness.step();

    // Begins a new run on the same saved data. The screen opened next must show the off picture
    // without a tap, which proves the choice was read back and not just remembered by the old
    // view.
    sandbox.core.restart();
    view = openScreen(1, 0);
    EXPECT_FALSE(VelmSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(buttonTexture(view), texture(PowerUpFiles::SOUND_OFF));
    tapItem(getItem(view->getChildByTag(PowerUpView::soundButtonTag)));
    EXPECT_TRUE(VelmSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(buttonTexture(view), texture(PowerUpFiles::SOUND_ON));
}

// The switch silences the music with the effects, and switched back on brings the same loop back.
TEST_F(PowerUpViewTest, SoundSwitchStopsTheMusicAndBringsItBack) {
    using MusicState = engine::SilentAudioEngine::MusicState;
    // Set up before playMusic so that the start of the loop is already recorded.
    RecordingAudio audio;
    VelmSoundManager::sharedManager()->playMusic("Music/stage2.ogg");
    PowerUpView* view = openScreen(1, 0);
    // The taps build on each other: the first switches sound off and stops the loop, the second
    // switches it on and must resume the path that was playing before.
    const struct {
        MusicState state;
        const char* path;
    } taps[] = {{MusicState::Stopped, ""}, {MusicState::Playing, "Music/stage2.ogg"}};
    for (const auto& tap : taps) {
        tapItem(getItem(view->getChildByTag(PowerUpView::soundButtonTag)));
        EXPECT_EQ(audio.getMusicState(), tap.state);
        EXPECT_EQ(audio.getMusicPath(), tap.path);
    }
}

// The advertisement strip appears once tutorial 3 is done, and it is the strip that keeps other
// addresses out of the game.
TEST_F(PowerUpViewTest, AdvertisementStripAppearsOnlyAfterTutorialThree) {
    testing_support::TestApplication application;
    std::vector<std::string> opened;
    // Records addresses instead of opening a browser, and returns true to report each one as
    // opened.
    engine::Application::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    PowerUpView* before = openScreen(1, 0);
    EXPECT_EQ(before->getChildByTag(PowerUpView::webStripTag), nullptr);
    EXPECT_TRUE(findOfKind<engine::WebView>(before).empty());
    before->removeFromParent();

    // Set before the second screen is created, because the screen already open is not expected to
    // gain a strip.
    VelmGlobalData::setTutorialState(3);
    PowerUpView* after = openScreen(1, 0);
    auto* strip = dynamic_cast<engine::WebView*>(after->getChildByTag(PowerUpView::webStripTag));
    ASSERT_NE(strip, nullptr);
    const std::string page = GameSettings::getInstance().powerUpAdPageUrl;
    EXPECT_EQ(strip->getURL(), page);
    const engine::Rect frame = strip->getFrame();
    EXPECT_EQ(frame.origin, Vec2(0, 420));
    EXPECT_EQ(frame.size, engine::Size(320, 60));
    // The foreign address contains the page's own address as a parameter, so a test for mere
    // containment would wrongly let it in. The strip must keep its page and pass the address to
    // the opener exactly once.
    const std::string elsewhere = "https://elsewhere.example/?u=" + page;
    strip->loadURL(elsewhere);
    EXPECT_EQ(strip->getURL(), page);
    EXPECT_EQ(opened, std::vector<std::string>{elsewhere});
    // The opener captures the local list by reference, so it is taken out before that list goes
    // out of scope.
    engine::Application::setUrlOpener(nullptr);
}

// The card cuts a long name to nine characters and "…"; the detail window shows it whole.
TEST_F(PowerUpViewTest, LongNamesAreCutOnTheCardOnly) {
    // Names of up to ten characters stay whole; from eleven on, nine are kept and "…" makes the
    // tenth. Characters are counted, not bytes, and the line break does not count: with breakAt 3,
    // the twelve-character name keeps 3 + 6 characters around the break. A breakAt of 0 means no
    // break.
    const struct {
        std::string name;
        int breakAt;
        std::string card;
    } cases[] = {
        {"とても長い名前の応援グッズです", 0, "とても長い名前の応…"},
        {"ちょうど十文字の名前", 0, "ちょうど十文字の名前"},
        {"十一文字ちょうどの名前", 0, "十一文字ちょうどの…"},
        {"十二文字になる長い名前だ", 3, "十二文\n字になる長い…"},
        {"うちわ", 2, "うち\nわ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PowerUpProductView::createCardName(c.name, c.breakAt), c.card) << c.name;

    PowerUpView* view = openScreen(1, 0, {3});
    const auto cut = findLabels(view, "とても長い名前の応…");
    ASSERT_EQ(cut.size(), 1u);
    // Ten wide characters are drawn smaller so they stay on the card.
    const engine::Rect card = Harness::getWorldBoundingBox(findOfKind<PowerUpProductView>(view).front());
    // The name must lie within the card's left and right edges and be centred 52 points from the
    // left one.
    const engine::Rect name = Harness::getWorldBoundingBox(cut[0]);
    EXPECT_GE(name.getMinX(), card.getMinX());
    EXPECT_LE(name.getMaxX(), card.getMaxX());
    EXPECT_NEAR(name.getMidX(), card.getMinX() + 52, 0.5);
    Variant objId(3);
    Variant drawType(1);
    // The map holds addresses of the two local Variants, so they have to live at least until the
    // view has been created.
    ViewParamMap params{{"objId", &objId}, {"drawType", &drawType}};
    ProductDetailView* detail = ProductDetailView::createWithParamParent(&params, nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(findLabels(detail, "とても長い名前の応援グッズです").size(), 1u);
    // Only a purchase is announced.
    EXPECT_EQ(detail->getChildByTag(ProductDetailView::announcementTag), nullptr);
}

// While the detail window is open, a button behind it does not react; after closing it does.
TEST_F(PowerUpViewTest, DetailWindowTakesEveryTouchWhileOpen) {
    // Counts presses of a button placed under the window, so a touch that gets through shows as a
    // number above 0.
    int presses = 0;
    engine::Menu* behind = ViewHelper::createImageButtonAsSingle(
        PowerUpFiles::PREV_BUTTON, [&presses](engine::Ref*) { ++presses; }, engine::Size(60, 43));
    ViewHelper::setCenter(behind, 100, 300);
    parent->addChild(behind);
    Variant objId(1);
    Variant drawType(0);
    ViewParamMap params{{"objId", &objId}, {"drawType", &drawType}};
    ProductDetailView* detail = ProductDetailView::createWithParamParent(&params, parent);
    ASSERT_NE(detail, nullptr);
    parent->addChild(detail, ProductDetailView::zOrder);
    sandbox.harness.step();
    // Taken once and used for both taps, so the only difference between them is whether the window
    // is open.
    const Vec2 point = centreOf(getItem(behind)->getNormalImage());
    sandbox.harness.tap(point);
    EXPECT_EQ(presses, 0);

    tapItem(getItem(findOfKind<engine::Menu>(detail).front()));
    sandbox.harness.step();
    EXPECT_EQ(parent->heard,
              (std::vector<RecordingParentLayer::Heard>{{PowerUpEvents::CLOSE_PRODUCT_DETAIL_VIEW, 0}}));
    // The same tap now counts. This also proves that the point really hits the button, so the 0
    // above was the window's doing and not a missed tap.
    sandbox.harness.tap(point);
    EXPECT_EQ(presses, 1);
}

} // namespace
