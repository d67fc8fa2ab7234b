#pragma once

#include "core/VelmGlobalData.h"
#include "engine/base/Ref.h"
#include "framework/BaseScene.h"
#include "framework/RecordKeeper.h"
#include "framework/VelmNativeCallBack.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Scene;
}

struct RootSceneEvent;

// The one node the engine runs for the life of the app. It shows exactly one child scene at a time
// (1 the main game, 2 the story event) and replaces it on request, and it holds what must survive a
// scene change: the bottom advertisement banner, the tutorial and message dialogs, the registration of
// the advertisement spots, and the routing of the host activity's answers to whichever view asked for
// purchase or rewarded-movie results. It is its own parent scene and the parent of every child scene.
// What it shows and calls outside the framework (the child scenes, the tutorials, the advertisement
// module, the host activity's bridge) the program hands in as its hooks.
// Main thread only.
class RootScene : public BaseScene, public VelmNativeCallBack {
public:
    // What the root needs of the floors above it. The program installs them before it makes the first
    // root; each root keeps the hooks it was set up with. An empty hook is skipped: without a factory
    // there is no child scene, without the others no tutorial, advertisement or host request.
    struct Hooks {
        using AdSpotRegistration = std::function<void(const std::string& publisherId,
                                                      const std::string& mediaId, const std::string& spotId)>;

        // A new child scene of the id with the one reference `new` gave it, not yet set up; null for an
        // id whose scene this build does not have.
        std::function<BaseScene*(int id)> createChildScene;
        // Shows tutorial or message id over the root: once, or every time when forced.
        std::function<void(RootScene* root, int id, bool forced)> showTutorial;
        // The advertisement module: the spot registrations and the banner's inline show.
        AdSpotRegistration registerInlineAdSpot;
        AdSpotRegistration registerFullScreenAdSpot;
        std::function<void(const std::string& spotId, int type, int horizontalAlignment,
                           int verticalAlignment, bool flag)>
            showInlineAd;
        // The host activity's bridge: the one receiver of its answers, and the store's item information
        // for the "@"-joined product ids.
        std::function<void(VelmNativeCallBack* receiver)> setNativeReceiver;
        std::function<void(VelmNativeCallBack* receiver)> removeNativeReceiver;
        std::function<void(const std::string& productIds)> requestPurchaseItemInfo;
    };

    static constexpr int mainGameSceneId = 1;
    static constexpr int eventSceneId = 2;
    // The banner backdrop: its tag, and the z-order that keeps it above every child scene.
    static constexpr int bannerBackdropTag = 102;
    static constexpr int bannerBackdropZOrder = 700;
    // The achievement banner of the records' clock (RecordKeeper), above every child scene.
    static constexpr int achievementBannerTag = 103;
    static constexpr int achievementBannerZOrder = 1500;

    // The hooks every root set up from now on gets; empty hooks bring back a root of nothing.
    static void setHooks(Hooks hooks);

    // An engine scene holding a new root scene; seeds the game's random numbers (GameRandom::seedAtLaunch)
    // with the current time. The launch runs it.
    static engine::Scene* scene();
    // A new root scene, set up: it has opened its first child scene, registered for native events and
    // asked the store for the purchase items. Null if set-up fails.
    static RootScene* create();

    ~RootScene() override;

    // The steps of the root's set-up; true.
    virtual bool setUp();
    using BaseScene::setUp;

    // Removes the current child scene (after prepareForRelease) and opens the one of the id. An id
    // without a scene shows nothing, with one log line. The current child may call this from inside its
    // own handlers: it stays alive until the frame ends.
    void changeScene(int id);
    void changeSceneFromChild(int id);
    int getCurrentSceneId() const { return currentSceneId; }
    BaseScene* getCurrentChild() const { return currentChild; }

    void eventFromView(const char* eventName, void* param) override;
    // The events, typed (RootSceneEvent::read).
    void onEvent(const RootSceneEvent& event);
    // "Category_Result" from the host activity, through the bridge (NativeCallBacker).
    void eventFromNative(const char* name, const char* data, int value) override;

    // Shows tutorial or message id: once (forced false) or every time (forced true).
    virtual void onTutorialEvent(int id, bool forced);

    // The view that hears forwarded purchase / rewarded-movie results, as [data, value]; null clears.
    // Not owned: the view clears itself before it goes away.
    void setPurchaseEventCallBackForChild(VelmCallBack* view);
    void setAdMovieEventCallBackForChild(VelmCallBack* view);
    VelmCallBack* getPurchaseEventCallBack() const { return purchaseCallBack; }
    VelmCallBack* getAdMovieEventCallBack() const { return adMovieCallBack; }

    // Asks the store for the purchase items' information, unless a request is already in flight.
    void updatePurchaseItemInfo();
    bool isItemInfoRequesting() const { return itemInfoRequesting; }
    // Shows message 10: an earlier purchase was restored.
    void onDrawPurchaseRecoverMessage(float);
    // Puts the banner backdrop up once and shows the banner advertisement.
    void drawBottomBanner();
    void removeBottomBanner();

    void prepareForRelease() override;
    void onBackFromInActive() override;
    void onGoToInActive() override;

protected:
    RootScene() = default;

    // A new child scene of the id with the one reference `new` gave it, not yet set up; null for an id
    // whose scene this build does not have. The hooks' factory.
    virtual BaseScene* createChildScene(int id);

private:
    void passTutorialAnswer(const char* eventName, void* param, bool fullScreenShown);
    void forwardNativeEvent(VelmCallBack* receiver, const std::string& event, const char* data, int value);
    void onRecoverPurchase(const std::string& productId);

    Hooks hooks;
    int currentSceneId = -1;
    // A child of this node, so owned through the scene graph.
    BaseScene* currentChild = nullptr;
    VelmCallBack* purchaseCallBack = nullptr;
    VelmCallBack* adMovieCallBack = nullptr;
    bool itemInfoRequesting = false;
    // The global state this root registered with, held so that unregistering never outlives it.
    engine::RefPtr<VelmGlobalData> globalData;
    std::unique_ptr<RecordKeeper> records;
};
