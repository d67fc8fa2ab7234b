/*
 * Runs the top of the game's node tree: it holds one child scene at a time and passes events
 * between that child, the native host and the program's hooks. Events from views enter at
 * eventFromView, are read into a RootSceneEvent and dispatched by onEvent. Native results enter at
 * eventFromNative and go to the shop view registered as receiver, while a restored purchase is
 * credited here even with no shop open. setHooks has to come before scene(), because setUp copies
 * the hooks and builds the first child scene through them.
 */
#include "framework/RootScene.h"

#include "core/GameIds.h"
#include "core/GameRandom.h"
#include "core/GameSettings.h"
#include "core/PlayerProgress.h"
#include "core/TutorialIds.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/NativeEvents.h"
#include "framework/RootSceneEvent.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* logTag = "RootScene";
constexpr const char* recoverMessageKey = "onDrawPurchaseRecoverMessage";
// The message that tells the player an earlier purchase was restored.
constexpr float recoverMessageDelay = 0.01f;

// The banner strip along the bottom of the window, in design units.
constexpr float bannerWidth = 320;
constexpr float bannerHeight = 50;
constexpr int bannerAdType = 1;
constexpr int bannerHorizontalAlignment = 1;
constexpr int bannerVerticalAlignment = 0;

// The number of boost items a store product id grants, from the global state's table (boost-item
// count → product id); 0 when the id is not in it.
int findPurchaseItemCount(const std::string& productId) {
    for (const auto& [count, id] : VelmGlobalData::getPurchaseItemIds())
        if (id == productId)
            return count;
    return 0;
}

RootScene::Hooks& installedHooks() {
    // Built on first use, so setHooks does not depend on the order in which static objects are
    // initialised.
    static RootScene::Hooks hooks;
    return hooks;
}

// Calls a hook the program may have left empty.
template <typename Hook, typename... Arguments> void callHook(const Hook& hook, Arguments&&... arguments) {
    if (hook)
        hook(std::forward<Arguments>(arguments)...);
}

} // namespace

void RootScene::setHooks(Hooks hooks) {
    installedHooks() = std::move(hooks);
}

engine::Scene* RootScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (RootScene* root = create())
        scene->addChild(root);
    GameRandom::seedAtLaunch(long(VelmUtil::getCurrentTime()));
    return scene;
}

RootScene* RootScene::create() {
    auto* root = new RootScene();
    // The new object starts with one reference: release() gives it up on failure, autorelease()
    // hands it over on success, so the caller must add the root to a scene or retain it.
    if (!root->setUp()) {
        root->release();
        return nullptr;
    }
    root->autorelease();
    return root;
}

RootScene::~RootScene() {
    callHook(hooks.removeNativeReceiver, this);
    // A newer root may have registered itself in the meantime; its pointer must not be wiped.
    if (globalData && globalData->getRootScene() == this)
        globalData->setRootScene(nullptr);
}

bool RootScene::setUp() {
    BaseScene::setUp(this);
    hooks = installedHooks();

    const GameSettings& settings = GameSettings::getInstance();
    callHook(hooks.registerInlineAdSpot, settings.adPublisherId, settings.adMediaId, settings.bannerSpotId);
    callHook(hooks.registerFullScreenAdSpot, settings.adPublisherId, settings.adMediaId,
             settings.menuFullScreenSpotId);
    callHook(hooks.registerFullScreenAdSpot, settings.adPublisherId, settings.adMediaId,
             settings.eventFullScreenSpotId);

    globalData = VelmGlobalData::sharedManager();
    // Set before the first child scene is built, so that scene can already find the root through
    // the global data.
    globalData->setRootScene(this);

    currentSceneId = -1;
    currentChild = nullptr;
    // A story event queued by the last run (the opening one on a first run) starts in the event scene.
    bool eventQueued = PlayerProgress::getQueuedEvent().invokeScene == SceneIds::MAIN_GAME;
    changeScene(eventQueued ? eventSceneId : mainGameSceneId);

    purchaseCallBack = nullptr;
    adMovieCallBack = nullptr;
    callHook(hooks.setNativeReceiver, this);

    itemInfoRequesting = false;
    updatePurchaseItemInfo();
    drawBottomBanner();
    records = std::make_unique<RecordKeeper>(this, achievementBannerTag, achievementBannerZOrder,
                                             [this] { return currentSceneId != eventSceneId; });
    schedule([this](float dt) { records->step(dt); }, "records");
    return true;
}

BaseScene* RootScene::createChildScene(int id) {
    BaseScene* child = hooks.createChildScene ? hooks.createChildScene(id) : nullptr;
    if (!child)
        engine::Log::format(logTag, "there is no child scene %d; nothing shown", id);
    return child;
}

void RootScene::changeScene(int id) {
    // Updated even when no child can be built, so currentSceneId may name a scene while
    // currentChild is null.
    currentSceneId = id;
    if (currentChild) {
        // The old child is told while it is still attached, then removed before the next one is
        // created, so two child scenes never sit under the root together.
        prepareForRelease();
        currentChild->removeFromParent();
        currentChild = nullptr;
    }
    if (BaseScene* child = createChildScene(id)) {
        // currentChild is still null while the child sets itself up, so a FOR_CHILD event raised
        // from there is dropped in onEvent.
        child->setUp(this);
        child->autorelease();
        addChild(child);
        child->setPosition(engine::Vec2(0, 0));
        currentChild = child;
    }
    if (engine::Node* banner = getChildByTag(bannerBackdropTag))
        banner->setLocalZOrder(bannerBackdropZOrder);
}

// The child that asks is removed during this call, so once it returns the child must not touch its
// own members unless something still holds a reference to it.
void RootScene::changeSceneFromChild(int id) {
    changeScene(id);
}

void RootScene::eventFromView(const char* eventName, void* param) {
    onEvent(RootSceneEvent::read(eventName, param));
}

void RootScene::onEvent(const RootSceneEvent& event) {
    using Kind = RootSceneEvent::Kind;
    switch (event.kind) {
    case Kind::TUTORIAL:
    case Kind::MESSAGE:
        // A MESSAGE is forced, a TUTORIAL is not; either one is dropped when it carries no id.
        if (event.hasValue)
            onTutorialEvent(event.value, event.kind == Kind::MESSAGE);
        break;
    case Kind::TUTORIAL_ANSWER:
    case Kind::TUTORIAL_ANSWER_YES:
        passTutorialAnswer(event.name, event.param, event.kind == Kind::TUTORIAL_ANSWER_YES);
        break;
    case Kind::FOR_CHILD:
        if (currentChild)
            currentChild->eventFromView(event.name, event.param);
        break;
    case Kind::UPDATE_PURCHASE_ITEM_INFO:
        updatePurchaseItemInfo();
        break;
    case Kind::DRAW_BOTTOM_BANNER:
        drawBottomBanner();
        break;
    case Kind::CHANGE_SCENE:
        if (event.hasValue)
            changeSceneFromChild(event.value);
        break;
    case Kind::SET_SHOP_RECEIVER:
        // The pointer travels as void*, so the sender must convert it to VelmCallBack* first: in a
        // class with several bases that address can differ from the object's own, and the cast
        // here would not correct it.
        setPurchaseEventCallBackForChild(static_cast<VelmCallBack*>(event.param));
        setAdMovieEventCallBackForChild(static_cast<VelmCallBack*>(event.param));
        break;
    case Kind::SHOP_LEFT:
        // Cleared only while the leaving shop is still the receiver: if a second shop registered
        // before the first one left, its registration stays.
        if (event.param && purchaseCallBack == event.param)
            setPurchaseEventCallBackForChild(nullptr);
        if (event.param && adMovieCallBack == event.param)
            setAdMovieEventCallBackForChild(nullptr);
        break;
    case Kind::IGNORED:
        break;
    }
}

void RootScene::passTutorialAnswer(const char* eventName, void* param, bool fullScreenShown) {
    // Held, so that a child that replaces itself while it handles the answer still hears the rest.
    engine::RefPtr<BaseScene> child(currentChild);
    if (!child)
        return;
    child->eventFromView(eventName, param);
    child->onFullScreenEvent(fullScreenShown);
}

void RootScene::onTutorialEvent(int id, bool forced) {
    callHook(hooks.showTutorial, this, id, forced);
}

void RootScene::eventFromNative(const char* name, const char* data, int value) {
    // "InAppPurchase_GetInfoSuccess" gives the category InAppPurchase and the event
    // GetInfoSuccess; parts after the second are ignored.
    std::vector<std::string> parts = VelmUtil::splitString(name ? name : "", NativeEvents::SEPARATOR);
    if (parts.size() < 2) {
        engine::Log::format(logTag, "native event \"%s\" has no result part; ignored", name ? name : "");
        return;
    }
    const std::string& category = parts[0];
    const std::string& event = parts[1];
    const char* text = data ? data : "";

    if (category == NativeEvents::IN_APP_PURCHASE) {
        if (event == NativeEvents::GET_INFO_TIME_OUT || event == NativeEvents::GET_INFO_IS_INVALID ||
            event == NativeEvents::FAILED_GET_INFO) {
            // Cleared before forwarding, so a receiver that asks again from its handler gets a new
            // request out.
            itemInfoRequesting = false;
            forwardNativeEvent(purchaseCallBack, event, text, value);
        } else if (event == NativeEvents::GET_INFO_SUCCESS) {
            // Stored before the shop hears of it, so its handler can read the new information;
            // with no shop open it is stored all the same.
            VelmGlobalData::setPurchaseBillingItemInfo(text);
            itemInfoRequesting = false;
            forwardNativeEvent(purchaseCallBack, event, text, value);
        } else if (event == NativeEvents::RECOVER_PURCHASE) {
            onRecoverPurchase(text);
        } else {
            forwardNativeEvent(purchaseCallBack, event, text, value);
        }
    } else if (category == NativeEvents::AD_MOVIE) {
        // Every result of a movie goes to the shop, the ones it does not know included.
        forwardNativeEvent(adMovieCallBack, event, text, value);
    }
}

void RootScene::forwardNativeEvent(VelmCallBack* receiver, const std::string& event, const char* data,
                                   int value) {
    // No receiver: the shop is closed and the result is dropped.
    if (!receiver)
        return;
    // The receiver gets [data, value] in that order. The list ends with this call, so the receiver
    // must copy what it wants to keep.
    VariantList result{Variant(std::string(data)), Variant(value)};
    receiver->eventFromView(event.c_str(), &result);
}

void RootScene::onRecoverPurchase(const std::string& productId) {
    int count = findPurchaseItemCount(productId);
    if (count == 0) {
        engine::Log::format(logTag, "restored purchase \"%s\" is not a known pack; nothing added",
                            productId.c_str());
        return;
    }
    VelmGlobalData::addPurchaseItemValue(count);
    // The bottom tab shows the stock; without this it would keep the old count until the next boost.
    if (currentChild)
        currentChild->eventFromView(ViewEvents::BOOST_ITEMS_ADDED, nullptr);
    // The message is raised from the scheduler, outside the native callback that reported the
    // purchase.
    scheduleOnce([this](float dt) { onDrawPurchaseRecoverMessage(dt); }, recoverMessageDelay,
                 recoverMessageKey);
}

void RootScene::onDrawPurchaseRecoverMessage(float) {
    // Goes through eventFromView like a request from a child scene; the id can sit on the stack
    // because the event is handled before that call returns.
    Variant id(TutorialIds::PURCHASE_RESTORED_MESSAGE);
    eventFromView(ViewEvents::DIALOG_MSG, &id);
}

// Kept without ownership: a view must be cleared through SHOP_LEFT or replaced before it is
// destroyed, or the next native result would reach a dead object.
void RootScene::setPurchaseEventCallBackForChild(VelmCallBack* view) {
    purchaseCallBack = view;
}

void RootScene::setAdMovieEventCallBackForChild(VelmCallBack* view) {
    adMovieCallBack = view;
}

void RootScene::updatePurchaseItemInfo() {
    // Until an answer clears the flag no second request goes out, even if the first is never answered.
    if (itemInfoRequesting)
        return;
    // Set before the hook runs, so an answer delivered from inside the hook can still clear it.
    itemInfoRequesting = true;
    callHook(hooks.requestPurchaseItemInfo, VelmGlobalData::getPurchaseItemIdsAsString());
}

void RootScene::drawBottomBanner() {
    // The backdrop is made once and found by its tag afterwards; the ad itself is asked for on
    // each call.
    if (!getChildByTag(bannerBackdropTag)) {
        engine::Sprite* backdrop = ViewHelper::createSimpleSprite(ImageFiles::BANNER_BACKDROP,
                                                                  engine::Size(bannerWidth, bannerHeight),
                                                                  engine::Vec2(0, bannerHeight), false);
        if (backdrop) {
            // Covers the strip 320·s wide and 50·s high along the bottom of the window.
            backdrop->setPosition(engine::Vec2(0, bannerHeight * globalData->getScaleY()));
            addChild(backdrop, 0, bannerBackdropTag);
        }
    }
    const GameSettings& settings = GameSettings::getInstance();
    callHook(hooks.showInlineAd, settings.bannerSpotId, bannerAdType, bannerHorizontalAlignment,
             bannerVerticalAlignment, true);
}

void RootScene::removeBottomBanner() {
    // The banner stays up while the app is in the background; nothing to take down.
}

void RootScene::prepareForRelease() {
    if (currentChild)
        currentChild->prepareForRelease();
}

void RootScene::onBackFromInActive() {
    VelmSoundManager::sharedManager()->resumeMusic();
    if (currentChild)
        currentChild->onBackFromInActive();
}

void RootScene::onGoToInActive() {
    VelmSoundManager::sharedManager()->pauseMusic();
    // The system may end the app while it is in the background, so the play time is stored now.
    // The check is needed because setUp creates records near its end.
    if (records)
        records->flush();
    removeBottomBanner();
    if (currentChild)
        currentChild->onGoToInActive();
}
