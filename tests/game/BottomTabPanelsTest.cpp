/*
 * Plays the main scene from outside, as the tab, the panels and the keyboard would: button presses
 * and closings come in as named events, keys through the event dispatcher. Outcomes are read from
 * the scene's children, the tab's menus, the events the recording parent heard and the saved
 * values. Saved tutorial and purchase values steer what opening or closing a panel raises, so each
 * case starts from a sandbox of its own.
 */
#include "MainSceneSandbox.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/scene/Menu.h"
#include "engine/scene/TableView.h"
#include "game/ProductsSideTableView.h"
#include "game/ProductsSideTableViewCell.h"
#include "game/SettingsView.h"
#include "host/DesktopAdModule.h"
#include "platform/AdModule.h"
#include "platform/PurchaseItemView.h"
#include "powerup/PowerUpView.h"
#include "timetravel/InfoView.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The panels the bottom tab opens over the main scene: each button opens its own, locks the tab, stops
// or keeps the crowd's sounds and raises its tutorial or the menu advertisement; its closing event
// gives the tab and the field back.

namespace {

// Looks at the scene's direct children only, so a panel nested deeper would not be found. Each
// instance has the same plain signature, which lets the case tables hold it as a function pointer.
template <class Panel> bool hasPanel(GameMainScene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<Panel*>(child))
            return true;
    return false;
}

// True only when every button's menu is enabled, so false means that at least one is off, not that
// all are. It needs a started scene, as the tab and its menus are used without a null check.
bool areTabButtonsEnabled(GameMainScene* scene) {
    auto* tab = dynamic_cast<engine::Node*>(scene->getObject("bottomTab"));
    bool all = true;
    for (int tag = BottomTabView::firstButtonTag;
         tag < BottomTabView::firstButtonTag + BottomTabView::buttonCount; ++tag)
        all = dynamic_cast<engine::Menu*>(tab->getChildByTag(tag))->isEnabled() && all;
    return all;
}

TEST(BottomTabPanelsTest, EachButtonOpensItsPanelAndItsClosingEventGivesTheTabBack) {
    const struct {
        const char* name;
        BottomTabButton button;
        bool powerUpTutorialSeen;
        bool (*isOpen)(GameMainScene*);
        bool expectedCrowd;
        int expectedTutorial; // 0: none
        size_t expectedAds;
        const char* closeEvent;
    } cases[] = {
        {"power-up, first time", BottomTabButton::powerUp, false, hasPanel<PowerUpView>, false, 3, 0,
         "onClosePowerUpView"},
        {"power-up, later", BottomTabButton::powerUp, true, hasPanel<PowerUpView>, false, 0, 1,
         "onClosePowerUpView"},
        {"product strip", BottomTabButton::products, true, hasPanel<ProductsSideTableView>, true, 4, 0,
         "onCloseProductsSideTableView"},
        {"information", BottomTabButton::info, true, hasPanel<InfoView>, false, 0, 1, "onCloseInfoView"},
        {"boost shop", BottomTabButton::shop, true, hasPanel<PurchaseItemView>, false, 8, 0,
         "onClosePurchaseItemView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        auto ads = std::make_unique<DesktopAdModule>();
        // Kept because the module itself is handed over to AdModule; good until the instance is
        // replaced at the end of the case.
        DesktopAdModule* adModule = ads.get();
        AdModule::setInstance(std::move(ads));
        // Stored as 0 or 1 under tutorial 3, and it decides between the first two cases: with 0
        // the power-up screen raises that tutorial and no advertisement, with 1 it is the other
        // way round.
        sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 3),
                         c.powerUpTutorialSeen);
        GameMainScene* scene = sandbox.start();
        // Forgets what the start itself raised, so that whatever is heard below comes from the
        // button.
        sandbox.parent->events.clear();

        Variant button(int(c.button));
        scene->eventFromView("bottomButtonPressed", &button);
        EXPECT_TRUE(c.isOpen(scene));
        EXPECT_TRUE(scene->isPanelOpen());
        EXPECT_FALSE(areTabButtonsEnabled(scene));
        EXPECT_EQ(scene->isCrowdSoundOn(), c.expectedCrowd);
        // Goes through all three tutorials for each panel, so one raised by the wrong panel fails
        // as well as one that is missing.
        for (int tutorial : {3, 4, 8})
            EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", tutorial), tutorial == c.expectedTutorial)
                << "tutorial " << tutorial;
        EXPECT_EQ(adModule->getShows().size(), c.expectedAds);

        // The test sends this event itself, so only the scene's answer to it is checked here. That
        // a panel really closes is left to the Escape test below.
        scene->eventFromView(c.closeEvent, nullptr);
        EXPECT_FALSE(scene->isPanelOpen());
        EXPECT_TRUE(areTabButtonsEnabled(scene));
        EXPECT_TRUE(scene->isCrowdSoundOn());
        AdModule::setInstance(nullptr);
    }
}

// Escape presses the open panel's close button, as a finger would; on the bare stage it is the stage's
// (the settings' key) and changes nothing there.
TEST(BottomTabPanelsTest, EscapeClosesTheOpenPanelAndOnTheStageOpensTheSettings) {
    const struct {
        const char* name;
        BottomTabButton button;
        bool (*isOpen)(GameMainScene*);
    } cases[] = {
        {"power-up", BottomTabButton::powerUp, hasPanel<PowerUpView>},
        {"product strip", BottomTabButton::products, hasPanel<ProductsSideTableView>},
        {"information", BottomTabButton::info, hasPanel<InfoView>},
        {"boost shop", BottomTabButton::shop, hasPanel<PurchaseItemView>},
    };
    const engine::KeyEvent escape{engine::KeyEvent::Key::ESCAPE};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        // Marks as seen the three tutorials that opening a panel may raise, so the panels open
        // here as they do for a returning player.
        for (int tutorial : {3, 4, 8})
            sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), tutorial),
                             1);
        GameMainScene* scene = sandbox.start();
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // On the stage Escape opens the settings; on the settings it closes them again.
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(escape));
        EXPECT_TRUE(hasPanel<SettingsView>(scene));
        // The settings do not count as a panel of the tab, although they too lie over the stage.
        EXPECT_FALSE(scene->isPanelOpen());
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(escape));
        // A single frame is enough for the settings to go, while the panels below are given a
        // second each way to open and close.
        sandbox.sandbox.harness.step();
        EXPECT_FALSE(hasPanel<SettingsView>(scene));

        Variant button(int(c.button));
        scene->eventFromView("bottomButtonPressed", &button);
        sandbox.sandbox.harness.stepSeconds(1.0);
        ASSERT_TRUE(c.isOpen(scene));
        // Other keys press nothing on a panel, and go no further.
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(engine::KeyEvent{engine::KeyEvent::Key::SPACE}));
        // Sending the key again would hide a mistake here: the panel has to be open still, so that
        // the Escape that follows is the one that closes it.
        EXPECT_TRUE(scene->isPanelOpen());
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(escape));
        sandbox.sandbox.harness.stepSeconds(1.0);
        EXPECT_FALSE(c.isOpen(scene));
        EXPECT_FALSE(scene->isPanelOpen());
        EXPECT_TRUE(areTabButtonsEnabled(scene));
    }
}

TEST(BottomTabPanelsTest, ClosingThePowerUpScreenAfterTheFirstModuleRaisesItsTutorial) {
    const struct {
        bool moduleBought;
        bool expectedTutorial;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moduleBought);
        MainSceneSandbox sandbox;
        GameMainScene* scene = sandbox.start();
        scene->onPowerupButton();
        // Written while the screen is already open, as a purchase made on it would be. The
        // tutorial therefore depends on what the closing handler finds at that moment and not on
        // what was stored when the scene started.
        sandbox.storeInt(
            VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 2),
            c.moduleBought);
        scene->eventFromView("onClosePowerUpView", nullptr);
        EXPECT_EQ(sandbox.parent->heard("onTutorialEvent", 7), c.expectedTutorial);
    }
}

} // namespace

// The core loop without a pointer: Space collects the field, Enter opens the product strip, the arrows
// frame its cards (held at either end) and Enter puts the framed card, as taps on each would.
TEST(BottomTabPanelsTest, KeysCollectOpenTheStripMoveBetweenItsCardsAndPutOne) {
    using Key = engine::KeyEvent::Key;
    MainSceneSandbox sandbox;
    // With this product bought the strip holds two cards, the fewest with which moving and being
    // held at both ends can be told apart.
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 2),
                     1);
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 4), 4);
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 500);
    sandbox.storeMaterials({"1_0", "2_2"});
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Every key must be reported as handled, and one frame runs after it so that its effect can be
    // seen.
    auto press = [&](Key key) {
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(engine::KeyEvent{key}));
        sandbox.sandbox.harness.step();
    };

    ASSERT_EQ(sandbox.getMaterials().size(), 2u);
    press(Key::SPACE);
    // Runs the frames a collected material needs before its view is removed. The list of views and
    // the saved list are then checked apart, since either could be emptied without the other.
    for (int frame = 1; frame <= HuntMaterialView::removeFrame; ++frame)
        sandbox.sandbox.harness.step();
    EXPECT_TRUE(sandbox.getMaterials().empty());
    EXPECT_TRUE(sandbox.readMaterials().empty());
    // Taken after the collecting, so the price check at the end does not depend on what the two
    // materials paid.
    const int collected = VelmGlobalData::getMoney();
    EXPECT_GT(collected, 500);

    press(Key::ENTER);
    sandbox.sandbox.harness.stepSeconds(1.0);
    ProductsSideTableView* strip = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* view = dynamic_cast<ProductsSideTableView*>(child))
            strip = view;
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getProducts().size(), 2u);
    auto* table = dynamic_cast<engine::TableView*>(strip->getChildByTag(ProductsSideTableView::tableTag));
    // Asks the cells themselves which of them are framed, so the strip's own index and what the
    // cards show must agree. A list is returned because a frame left behind on the old card would
    // appear as a second entry.
    auto framedCards = [&] {
        std::vector<int> framed;
        for (int card = 0; card < 2; ++card)
            if (auto* cell = dynamic_cast<ProductsSideTableViewCell*>(table->cellAtIndex(card));
                cell && cell->isFocused())
                framed.push_back(card);
        return framed;
    };
    // -1 stands for no card. The first arrow to the right therefore frames card 0 and does not
    // skip to card 1.
    EXPECT_EQ(strip->getFocusedCard(), -1);
    EXPECT_TRUE(framedCards().empty());
    // The framed card runs 0, 1, 1, 0, 0: the third and fifth presses push against an end and must
    // neither wrap round nor clear the frame.
    const struct {
        Key key;
        int framed;
    } moves[] = {{Key::RIGHT, 0}, {Key::RIGHT, 1}, {Key::RIGHT, 1}, {Key::LEFT, 0}, {Key::LEFT, 0}};
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_EQ(strip->getFocusedCard(), move.framed);
        EXPECT_EQ(framedCards(), std::vector<int>{move.framed});
    }

    // The moves ended on card 0, so Enter must put this product and take exactly its price.
    const Product* framed = strip->getProducts()[0];
    press(Key::ENTER);
    EXPECT_EQ(sandbox.readInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), 1);
    EXPECT_EQ(VelmGlobalData::getMoney(), collected - framed->getPutCost(false));
}
