/*
 * Opens and closes the panels reached from the bottom tab. Opening locks the tab, creates the view
 * and fades or slides it into the scene; closing runs through close, which unlocks the tab and
 * resets its mode. The lock also drives the crowd sounds and the open flag, so the three change
 * together. setUp must come first: the scene, sounds and tutorials are used without a null check,
 * whereas the tab may be null.
 */
#include "game/BottomTabPanels.h"

#include "core/GameSettings.h"
#include "core/VelmTypes.h"
#include "engine/base/Log.h"
#include "framework/BaseScene.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"
#include "game/AmbientSoundSchedule.h"
#include "game/BottomTabView.h"
#include "game/GameMainScene.h"
#include "game/ProductsSideTableView.h"
#include "game/TutorialTriggers.h"
#include "platform/AdModule.h"
#include "platform/PurchaseItemView.h"
#include "powerup/PowerUpView.h"
#include "timetravel/InfoView.h"

namespace {

constexpr const char* logTag = "BottomTabPanels";
constexpr float fadeDuration = 0.2f;
constexpr float panelFadeDelay = 0.2f;

} // namespace

void BottomTabPanels::setUp(GameMainScene* mainScene, BottomTabView* bottomTab, AmbientSoundSchedule* crowd,
                            TutorialTriggers* sceneTutorials) {
    scene = mainScene;
    tab = bottomTab;
    sounds = crowd;
    tutorials = sceneTutorials;
    open = false;
}

// Unlocking clears the open flag, but locking leaves it alone: the opening methods set it
// themselves. keepBackground reaches the tab inverted.
void BottomTabPanels::lockBottomTab(bool touchable, bool keepBackground) {
    if (tab)
        tab->changeTouchableState(touchable, !keepBackground);
    if (touchable)
        open = false;
    sounds->setOn(touchable);
}

void BottomTabPanels::lockForPanel(BottomTabButton button) {
    lockBottomTab(false, true);
    open = true;
    if (tab)
        tab->onChangeMode(button, true);
}

void BottomTabPanels::fadeIn(engine::Node* panel) {
    scene->addChild(panel);
    // Made transparent before the fade is queued, so the panel stays unseen through the 0.2 second
    // delay and is fully visible after 0.4 seconds.
    panel->setOpacity(0);
    ViewHelper::viewFadeWithDelay(panel, panelFadeDelay, fadeDuration, true);
}

void BottomTabPanels::openPowerUp() {
    lockForPanel(BottomTabButton::powerUp);
    // When no view can be created the normal closing path runs, since the tab is already locked
    // and would otherwise stay so with no panel to close.
    if (PowerUpView* view = PowerUpView::createWithParamParent(nullptr, scene))
        fadeIn(view);
    else
        closePowerUp();
    // The advertisement is shown only when the tutorial hook returns false.
    if (!tutorials->onPowerUpOpened())
        showMenuAdvertisement();
}

void BottomTabPanels::openProducts(bool lastStage) {
    // lockForPanel is not used here: the open flag and the tab's mode are set only once the strip
    // exists. The lock silences the crowd, so the sounds must be switched on after it, not before.
    lockBottomTab(false, true);
    // The crowd goes on while the strip is open.
    sounds->setOn(true);
    // A local that ends with this function, so the strip must not keep the pointer to it.
    Variant mode(lastStage ? 1 : 0);
    ProductsSideTableView* strip = ProductsSideTableView::createWithParamParent(&mode, scene);
    if (!strip) {
        engine::Log::write(logTag, "the product strip could not be set up");
        close();
        return;
    }
    strip->setTag(GameMainScene::productsSideTableTag);
    scene->addChild(strip);
    // The strip starts 500 design units below its place, with its own anchor kept, and slides up
    // in 0.2 seconds. viewMove takes points, but a target of zero needs no scaling.
    ViewHelper::setOrigin(strip, 0, -500, true);
    ViewHelper::viewMove(strip, fadeDuration, 0, 0);
    open = true;
    if (tab)
        tab->onChangeMode(BottomTabButton::products, true);
    tutorials->onProductsOpened();
}

void BottomTabPanels::openInfo(bool boostActive) {
    lockForPanel(BottomTabButton::info);
    if (InfoView* view = InfoView::createWithParamParent(nullptr, scene))
        fadeIn(view);
    else
        closeInfo();
    if (boostActive && tab)
        tab->reDrawBoostInfo();
    showMenuAdvertisement();
}

void BottomTabPanels::openShop() {
    lockForPanel(BottomTabButton::shop);
    // The shop gives its first-opening item itself and marks it given, so it is given once.
    PurchaseItemView* shop = PurchaseItemView::createWithParamParent(nullptr, scene);
    if (!shop) {
        closeShop();
        return;
    }
    fadeIn(shop);
    // Converted to the VelmCallBack base before it is handed over, because a base part can lie at
    // another address than the view itself.
    if (BaseScene* root = scene->getParentScene())
        root->eventFromView(ViewEvents::SET_SHOP_RECEIVER, static_cast<VelmCallBack*>(shop));
}

void BottomTabPanels::close() {
    // Unlocking also clears the open flag and turns the crowd sounds back on.
    lockBottomTab(true, true);
    if (tab)
        tab->onChangeMode(BottomTabButton::none, false);
}

void BottomTabPanels::closePowerUp() {
    close();
    // Called after close, so the tutorial step starts with the tab unlocked and no panel marked
    // open.
    tutorials->onPowerUpClosed();
}

void BottomTabPanels::closeInfo() {
    close();
    tutorials->drawReviewDialog();
}

void BottomTabPanels::closeShop() {
    close();
    BaseScene* root = scene->getParentScene();
    // Withdraws the receiver that openShop registered, so the root scene is not left with a closed
    // shop. This also runs when the shop could not be created and nothing was registered.
    if (root)
        root->eventFromView(ViewEvents::SET_SHOP_RECEIVER, nullptr);
    if (tab)
        tab->reDrawBoostInfo();
    if (root)
        root->eventFromView(ViewEvents::UPDATE_PURCHASE_ITEM_INFO, nullptr);
}

void BottomTabPanels::showMenuAdvertisement() {
    AdModule::getInstance()->show(GameSettings::getInstance().menuFullScreenSpotId);
}
