/*
 * Runs the boost shop: it sends purchases to InAppPurchase and movie requests to its parent, and
 * takes the results back by name through eventFromView. A request puts up a touch-claiming overlay
 * and records what is awaited, in pendingPurchaseCount or in movieRunning and movieResult. Results
 * that end an attempt are handled slightly later through runSoon; their handlers clear that record
 * and take the overlay down, and a success also updates the stock label. A watched or skipped
 * movie is recorded at once, and its message waits for the end of the attempt.
 */
#include "platform/PurchaseItemView.h"

#include "core/PlayerProgress.h"
#include "core/SoundFiles.h"
#include "core/TutorialIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/WebView.h"
#include "framework/AdWebStrip.h"
#include "framework/ButtonKeys.h"
#include "framework/ImageFiles.h"
#include "framework/NativeEvents.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "platform/AdMovieWatchButtonView.h"
#include "platform/InAppPurchase.h"
#include "platform/PurchaseConnectionLoadingView.h"
#include "platform/SNSShareButtonView.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* logTag = "PurchaseItemView";
constexpr const char* labelFont = "app_fonts/tm_font.fnt";
constexpr engine::Color3B white{255, 255, 255};
constexpr const char* mainLoopKey = "mainLoop";
// Seconds. Long enough to move a result's handling out of the call that delivered it, which
// startAdMovie depends on.
constexpr float resultDelay = 0.01f;

// The outcome noted while a movie runs and read once when the attempt ends. MOVIE_REWARDED is
// final for the attempt: a later skip or failure does not replace it.
enum MovieResult { MOVIE_NONE = 0, MOVIE_REWARDED = 1, MOVIE_SKIPPED = 2, MOVIE_FAILED = 3 };

// Layout, design units.
constexpr float stockScale = 1.2f;
constexpr float stockX = 160;
// Holds only during setUp: the first updateCurrentStock moves the label to stockY.
constexpr float stockFirstY = 375;
constexpr float stockY = 370;
constexpr float rowX = 10;
constexpr float firstRowY = 340;
constexpr float rowSpacing = 55;
const engine::Size buyButtonSize(126, 45);
const engine::Size closeButtonSize(80, 43);

} // namespace

PurchaseItemView* PurchaseItemView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new PurchaseItemView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

PurchaseItemView::~PurchaseItemView() = default;

// The stock label has to be added before updateCurrentStock, which finds it by tag and returns
// quietly without it.
bool PurchaseItemView::setUp(void*, VelmCallBack* parent) {
    parentCallBack = parent;
    movieResult = MOVIE_NONE;

    engine::Label* stock = ViewHelper::createBMLabel("", labelFont, white, stockScale);
    if (stock) {
        ViewHelper::setCenter(stock, stockX, stockFirstY);
        addChild(stock, 0, stockLabelTag);
    }
    addPackRows();
    addFreeBoostButtons();
    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_CLOSE, [this](engine::Ref*) { onClose(); }, closeButtonSize);
    ViewHelper::setOrigin(close, 160, 120);
    addChild(close);
    ButtonKeys::attachCloseButton(this, close);

    updateCurrentStock();
    schedule([this](float dt) { mainLoop(dt); }, mainLoopKey);
    // Tested before the gift below marks the tutorial state, so the very first opening has no web
    // strip and later ones do.
    if (VelmGlobalData::getTutorialState(TutorialIds::SHOP_WELCOME) != 0)
        addChild(AdWebStrip::create(), 0, webStripTag);
    giveFirstOpeningGift();
    return true;
}

// Lays out one row per pack, going down from firstRowY. The first row has y = 340: name origin
// (40, 335), button origin (253, 370), price centre (253, 325). The second row sits 55 units
// lower, at y = 285.
void PurchaseItemView::addPackRows() {
    float y = firstRowY;
    int row = 0;
    for (const auto& [count, price] : VelmGlobalData::getPurchaseBillingItemInfo()) {
        char text[64];
        std::snprintf(text, sizeof text, "・%d回分を購入", count);
        if (engine::Label* name = ViewHelper::createBMLabel(text, labelFont, white, 1.0f)) {
            ViewHelper::setOrigin(name, rowX + 30, y - 5);
            addChild(name);
        }
        // The pack size rides on the button's own tag.
        engine::Menu* buy = ViewHelper::createImageButtonAsSingleWithTag(
            ImageFiles::BUTTON_EMPTY, [this](engine::Ref* sender) { onPurchaseButton(sender); }, count,
            buyButtonSize);
        // Two tags are in play: the item inside carries the pack size for onPurchaseButton, while
        // the menu itself is tagged by row number.
        ViewHelper::setOrigin(buy, rowX + 243, y + 30);
        addChild(buy, 0, firstBuyButtonTag + row);
        if (engine::Label* priceLabel = ViewHelper::createBMLabel(price, labelFont, white, 1.0f)) {
            ViewHelper::setCenter(priceLabel, rowX + 243, y - 15);
            addChild(priceLabel);
        }
        y -= rowSpacing;
        ++row;
    }
}

void PurchaseItemView::addFreeBoostButtons() {
    // The shop passes itself as parent, so presses on both buttons come back through
    // eventFromView.
    if (auto* movie = AdMovieWatchButtonView::createWithParamParent(nullptr, this)) {
        ViewHelper::setOrigin(movie, 10, 185);
        addChild(movie, 0, movieButtonTag);
    }
    if (auto* share = SNSShareButtonView::createWithParamParent(nullptr, this)) {
        ViewHelper::setOrigin(share, 175, 185);
        addChild(share, 0, shareButtonTag);
    }
}

// Gives one boost on the first opening. The stored tutorial state is the guard, so it must be set
// along with the gift or each opening would give another.
void PurchaseItemView::giveFirstOpeningGift() {
    if (VelmGlobalData::getTutorialState(TutorialIds::SHOP_WELCOME) != 0)
        return;
    if (parentCallBack) {
        // The id lives on the stack, so the receiver can use the pointer only during the call.
        Variant id(TutorialIds::SHOP_WELCOME);
        parentCallBack->eventFromView(ViewEvents::TUTORIAL_EVENT, &id);
    }
    // Marked here as well, so the gift stays a one-off even when the tutorial could not be shown.
    VelmGlobalData::addPurchaseItemValue(1);
    VelmGlobalData::setTutorialState(TutorialIds::SHOP_WELCOME);
    updateCurrentStock();
}

// Rewrites the label from the stored count, so it has to be called after each change of stock. A
// count of 0 leaves the text empty. The label is centred again because its width changes with the
// text.
void PurchaseItemView::updateCurrentStock() {
    auto* stock = static_cast<engine::Label*>(getChildByTag(stockLabelTag));
    if (!stock)
        return;
    int count = VelmGlobalData::getCurrentPurchaseItemValue();
    char text[96] = "";
    if (count != 0)
        std::snprintf(text, sizeof text, "加速装置 \b※現在 %d\b回分所持", count);
    stock->setString(text);
    ViewHelper::setCenter(stock, stockX, stockY);
}

void PurchaseItemView::onPurchaseButton(engine::Ref* sender) {
    hideWebStrip();
    VelmSoundManager::playCommandButtonSound();
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    // A sender that is not a menu item counts as 0 and has to pass the same product lookup as a
    // real pack size.
    int count = item ? item->getTag() : 0;
    auto ids = VelmGlobalData::getPurchaseItemIds();
    auto productId = ids.find(count);
    if (productId == ids.end()) {
        engine::Log::format(logTag, "no store product for a pack of %d; nothing bought", count);
        return;
    }
    // Recorded before the request goes out, because a success carries no pack size here:
    // onActualPurchaseDone adds exactly this number.
    pendingPurchaseCount = count;
    addOverlay(purchaseOverlayTag);
    if (InAppPurchase::execInAppPurchase(productId->second.c_str()))
        return;
    // No answer can come to a request that never went out: the overlay would lock the shop for good.
    // The pack stays pending, so a result that turns up after all still grants.
    closeOverlay(purchaseOverlayTag);
    sendMessage(TutorialIds::PURCHASE_FAILED_MESSAGE);
}

// The parent is told while the shop is still in the tree. Removal comes last because it may free
// this object, so nothing after it may touch a member.
void PurchaseItemView::onClose() {
    VelmSoundManager::playCommandButtonSound();
    if (parentCallBack)
        parentCallBack->eventFromView(ViewEvents::CLOSE_PURCHASE_ITEM_VIEW, nullptr);
    removeFromParent();
}

// The event data is an untyped pointer, so this is cast to VelmCallBack* first. With several base
// classes the address can differ, and the root scene must get the one that matches its receiver.
void PurchaseItemView::onExit() {
    // The root scene holds this shop as a raw receiver; leaving the tree by any path (the close button,
    // a scene change) must take it off, or the next result would reach a freed shop.
    if (VelmCallBack* root = VelmGlobalData::sharedManager()->getRootScene())
        root->eventFromView(ViewEvents::SHOP_LEFT, static_cast<VelmCallBack*>(this));
    AlphaLayer::onExit();
}

void PurchaseItemView::startAdMovie() {
    hideWebStrip();
    // Both fields are set before the parent is told, because a host without a movie answers inside
    // that call. Resetting them afterwards would wipe out the failure just recorded.
    movieRunning = true;
    movieResult = MOVIE_NONE;
    if (parentCallBack)
        parentCallBack->eventFromView(ViewEvents::START_AD_MOVIE_EVENT, nullptr);
    if (engine::Node* button = getChildByTag(movieButtonTag))
        button->setVisible(false);
    // Even if the failure has already arrived, the overlay does not get stuck: onAdFailed only
    // scheduled the closing handler, which runs after this line and finds the overlay to remove.
    addOverlay(movieOverlayTag);
}

// Looks the buttons up by tag each time, so one that could not be created is simply skipped.
void PurchaseItemView::mainLoop(float) {
    if (auto* movie = dynamic_cast<CoolDownButtonView*>(getChildByTag(movieButtonTag)))
        movie->onFrameCallBack();
    if (auto* share = dynamic_cast<CoolDownButtonView*>(getChildByTag(shareButtonTag)))
        share->onFrameCallBack();
}

// Takes events from the two child buttons as well as host results, and ignores names it does not
// know. AD_CANNOT_SHOW only brings up a message; the overlay stays until AD_FAILED or AD_CLOSED
// ends the attempt.
void PurchaseItemView::eventFromView(const char* eventName, void*) {
    if (!eventName)
        return;
    auto is = [eventName](const char* name) { return std::strcmp(eventName, name) == 0; };
    if (is(ViewEvents::START_AD_MOVIE_EVENT))
        startAdMovie();
    else if (is(NativeEvents::AD_WATCHED))
        onAdWatched();
    else if (is(NativeEvents::AD_SKIPPED))
        onAdSkipped();
    else if (is(NativeEvents::AD_FAILED))
        onAdFailed();
    else if (is(NativeEvents::AD_CLOSED))
        runSoon(&PurchaseItemView::onMoveWathEventDone, "onMoveWathEventDone");
    else if (is(NativeEvents::AD_CANNOT_SHOW))
        sendMessage(TutorialIds::MOVIE_CANNOT_SHOW_MESSAGE);
    else if (is(NativeEvents::FAILED_PURCHASE) || is(NativeEvents::PURCHASE_TIME_OUT))
        runSoon(&PurchaseItemView::onFailedPurchase, "onFailedPurchase");
    else if (is(NativeEvents::PURCHASE_SUCCESS))
        runSoon(&PurchaseItemView::onActualPurchaseDone, "onActualPurchaseDone");
    else if (is(NativeEvents::CANCEL_PURCHASE))
        runSoon(&PurchaseItemView::onCancelPurchase, "onCancelPurchase");
    else if (is(NativeEvents::PURCHASE_UNAVAILABLE))
        runSoon(&PurchaseItemView::onPurchaseUnavailable, "onPurchaseUnavailable");
    else if (is(ViewEvents::SNS_BUTTON))
        hideWebStrip();
    else if (is(ViewEvents::SNS_DONE))
        updateCurrentStock();
}

// Runs the handler from the scheduler, after the current event has returned.
void PurchaseItemView::runSoon(void (PurchaseItemView::*handler)(), const char* key) {
    scheduleOnce([this, handler](float) { (this->*handler)(); }, resultDelay, key);
}

void PurchaseItemView::onAdWatched() {
    // One reward per movie, and only for a movie this shop asked for.
    if (!movieRunning || movieResult == MOVIE_REWARDED) {
        engine::Log::write(logTag, "a reward with no movie waiting for one; nothing given");
        return;
    }
    // Set together with the boost so that a repeated AD_WATCHED is refused. The label, the
    // cool-down and the message wait for onMoveWathEventDone.
    movieResult = MOVIE_REWARDED;
    VelmGlobalData::addPurchaseItemValue(1);
}

void PurchaseItemView::onAdSkipped() {
    if (movieResult != MOVIE_REWARDED)
        movieResult = MOVIE_SKIPPED;
}

void PurchaseItemView::onAdFailed() {
    // A reward already given stays given, and the player hears about it.
    if (movieResult != MOVIE_REWARDED)
        movieResult = MOVIE_FAILED;
    runSoon(&PurchaseItemView::onMoveWathEventDone, "onMoveWathEventDone");
}

// Ends the attempt after AD_CLOSED or AD_FAILED. The outcome is copied and the state cleared
// first, so a reward arriving later is refused. An attempt that closes with no outcome noted falls
// into the last branch, as a failure does.
void PurchaseItemView::onMoveWathEventDone() {
    int result = movieResult;
    movieResult = MOVIE_NONE;
    movieRunning = false;
    if (engine::Node* button = getChildByTag(movieButtonTag))
        button->setVisible(true);
    closeOverlay(movieOverlayTag);
    if (result == MOVIE_REWARDED) {
        // Must be stored by the button's next frame, which rebuilds the button from this time;
        // with the old time it would stay ready.
        PlayerProgress::setLastMovieTime(VelmUtil::getCurrentTime32());
        if (auto* movie = dynamic_cast<AdMovieWatchButtonView*>(getChildByTag(movieButtonTag)))
            movie->onWatchedEvent();
        sendMessage(TutorialIds::MOVIE_REWARDED_MESSAGE);
        updateCurrentStock();
    } else if (result == MOVIE_SKIPPED) {
        sendMessage(TutorialIds::MOVIE_SKIPPED_MESSAGE);
    } else {
        sendMessage(TutorialIds::MOVIE_NOT_FINISHED_MESSAGE);
    }
}

void PurchaseItemView::onActualPurchaseDone() {
    if (pendingPurchaseCount == 0) {
        engine::Log::write(logTag, "a purchase success with no purchase pending; nothing added");
        return;
    }
    int count = pendingPurchaseCount;
    // Cleared so that one purchase grants once: with a pack of 5 pending, the first success adds 5
    // and a second finds 0 and is only logged.
    pendingPurchaseCount = 0;
    closeOverlay(purchaseOverlayTag);
    VelmGlobalData::addPurchaseItemValue(count);
    sendMessage(TutorialIds::PURCHASE_DONE_MESSAGE);
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::PURCHASE);
    updateCurrentStock();
}

// Forgetting the pack means a success that arrives after this adds nothing, unlike the request
// that never went out in onPurchaseButton, where the pack stays pending.
void PurchaseItemView::onFailedPurchase() {
    pendingPurchaseCount = 0;
    closeOverlay(purchaseOverlayTag);
    sendMessage(TutorialIds::PURCHASE_FAILED_MESSAGE);
}

// Ends the purchase as a failure does, but without a message.
void PurchaseItemView::onCancelPurchase() {
    pendingPurchaseCount = 0;
    closeOverlay(purchaseOverlayTag);
}

void PurchaseItemView::onPurchaseUnavailable() {
    pendingPurchaseCount = 0;
    closeOverlay(purchaseOverlayTag);
    sendMessage(TutorialIds::PURCHASE_UNAVAILABLE_MESSAGE);
}

// Hides the strip without removing it; no method here shows it again.
void PurchaseItemView::hideWebStrip() {
    if (engine::Node* strip = getChildByTag(webStripTag))
        strip->setVisible(false);
}

// The Variant is a local, so the parent has to read the id before eventFromView returns.
void PurchaseItemView::sendMessage(int id) {
    if (!parentCallBack)
        return;
    Variant message(id);
    parentCallBack->eventFromView(ViewEvents::DIALOG_MSG, &message);
}

// Keeps at most one overlay per tag. Purchase and movie use separate tags, so closing one leaves
// the other up.
void PurchaseItemView::addOverlay(int tag) {
    if (getChildByTag(tag))
        return;
    if (auto* overlay = PurchaseConnectionLoadingView::createWithParamParent(nullptr, nullptr))
        addChild(overlay, 0, tag);
}

// Does nothing when no such overlay is up, so result handlers can call it even after
// onPurchaseButton has already closed it.
void PurchaseItemView::closeOverlay(int tag) {
    if (auto* overlay = dynamic_cast<PurchaseConnectionLoadingView*>(getChildByTag(tag)))
        overlay->onClosePurchaseConnectionLoadingView();
}
