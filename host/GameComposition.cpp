/*
 * Fills the two hook tables through which the root scene and the application reach the game's own
 * code. Building a table only stores functions; the work happens when a hook is called. The
 * application's background and foreground hooks look the root scene up through the director each
 * time, so no scene pointer is kept here that could outlive its scene.
 */
#include "host/GameComposition.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameMainScene.h"
#include "platform/AdModule.h"
#include "platform/InAppPurchase.h"
#include "platform/NativeCallBacker.h"
#include "story/EventScene.h"
#include "tutorial/TutorialFlow.h"

namespace {

// Gives null for an id other than these two, so the caller has to check the result.
BaseScene* createChildScene(int id) {
    if (id == RootScene::mainGameSceneId)
        return new GameMainScene();
    if (id == RootScene::eventSceneId)
        return new EventScene();
    return nullptr;
}

// The root scene when it is the running scene's top child: the launch added it last, and anything
// added over it means it is not in charge.
RootScene* getRunningRootScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // back() on an empty list is undefined, so a scene without children leaves here.
    if (!running || running->getChildren().empty())
        return nullptr;
    // Null when the top child is of another type.
    return dynamic_cast<RootScene*>(running->getChildren().back());
}

} // namespace

RootScene::Hooks GameComposition::createRootHooks() {
    // The advertisement module is looked up at each call: the program may install its own at any time.
    RootScene::Hooks hooks;
    hooks.createChildScene = createChildScene;
    hooks.showTutorial = TutorialFlow::execTutorial;
    hooks.registerInlineAdSpot = [](const std::string& publisherId, const std::string& mediaId,
                                    const std::string& spotId) {
        AdModule::getInstance()->registerSpotInline(publisherId, mediaId, spotId);
    };
    hooks.registerFullScreenAdSpot = [](const std::string& publisherId, const std::string& mediaId,
                                        const std::string& spotId) {
        AdModule::getInstance()->registerSpotFullScreen(publisherId, mediaId, spotId);
    };
    hooks.showInlineAd = [](const std::string& spotId, int type, int horizontalAlignment,
                            int verticalAlignment, bool flag) {
        AdModule::getInstance()->show(spotId, type, horizontalAlignment, verticalAlignment, flag);
    };
    hooks.setNativeReceiver = NativeCallBacker::setCallBackObj;
    hooks.removeNativeReceiver = NativeCallBacker::removeCallBackObj;
    // The pointer is good only as long as productIds lives, so a receiver that works later needs
    // its own copy.
    hooks.requestPurchaseItemInfo = [](const std::string& productIds) {
        InAppPurchase::getPurchaseItemInfoListAsync(productIds.c_str());
    };
    return hooks;
}

GameApplication::Hooks GameComposition::createApplicationHooks() {
    GameApplication::Hooks hooks;
    // Reaches the module installed at the moment the hook runs; one installed afterwards does not
    // get this setting from here.
    hooks.startAdvertisements = [] { AdModule::getInstance()->setTestMode(false); };
    hooks.createFirstScene = RootScene::scene;
    hooks.onEnterBackground = [] {
        // With something else on top nobody is told, and the event is not kept for later.
        if (RootScene* root = getRunningRootScene())
            root->onGoToInActive();
    };
    hooks.onEnterForeground = [] {
        if (RootScene* root = getRunningRootScene())
            root->onBackFromInActive();
    };
    return hooks;
}
