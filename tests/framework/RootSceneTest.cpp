#include "framework/RootScene.h"

#include "FrameworkSandbox.h"
#include "core/GameApplication.h"
#include "core/GameRandom.h"
#include "core/GameSettings.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewEvents.h"
#include "game/GameMainScene.h"
#include "host/GameComposition.h"
#include "platform/NativeCallBacker.h"
#include "story/EventScene.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// What a child scene heard from the root, in order, one text per call.
class ProbeScene : public BaseScene {
public:
    // The journal belongs to whoever makes the scene and has to stay alive while the scene can
    // still be told something.
    explicit ProbeScene(std::vector<std::string>* journal) : journal(journal) {}

    // Any non-null param is read as a VariantList, so 42 and 7 give "event onTutorialDialogDone 42
    // 7" and null gives the bare name.
    void eventFromView(const char* eventName, void* param) override {
        std::string entry = std::string("event ") + eventName;
        if (param) {
            const auto& list = *static_cast<VariantList*>(param);
            for (const Variant& value : list)
                entry += " " + value.asString();
        }
        journal->push_back(entry);
    }
    void prepareForRelease() override { journal->push_back("prepareForRelease"); }
    void onGoToInActive() override { journal->push_back("onGoToInActive"); }
    void onBackFromInActive() override { journal->push_back("onBackFromInActive"); }
    void onFullScreenEvent(bool shown) override {
        journal->push_back(std::string("onFullScreenEvent ") + (shown ? "true" : "false"));
    }

private:
    // Shared by the successive child scenes of one root, so entries from the old and the new child
    // stand in one sequence.
    std::vector<std::string>* journal;
};

// The root scene with stand-ins for what is not in this build: child scenes that record what they hear,
// and a record of the tutorials and messages it was asked to show.
class ProbeRoot : public RootScene {
public:
    // setUp runs after construction because a virtual call made from the base constructor would
    // not reach the overrides below, and the first child scene would not be a probe.
    static ProbeRoot* create() {
        auto* root = new ProbeRoot();
        root->setUp();
        root->autorelease();
        return root;
    }

    // Makes a probe for whatever id it is given and notes the id. The object is handed over with
    // the reference it got from new; nothing here releases it.
    BaseScene* createChildScene(int id) override {
        createdIds.push_back(id);
        return new ProbeScene(&journal);
    }
    // Records the request where the game would show something. The flag tells a forced message
    // from an ordinary tutorial.
    void onTutorialEvent(int id, bool forced) override { tutorials.push_back({id, forced}); }

    std::vector<int> createdIds;
    std::vector<std::string> journal;
    std::vector<std::pair<int, bool>> tutorials;
};

// A receiver standing for the boost shop: every result it hears, as "name data value".
class ShopProbe : public VelmCallBack {
public:
    // Expects a non-null list with data first and value second, the form in which the root passes
    // on host results.
    void eventFromView(const char* eventName, void* param) override {
        const auto& list = *static_cast<VariantList*>(param);
        heard.push_back(std::string(eventName) + " " + list.at(0).asString() + " " + list.at(1).asString());
    }
    std::vector<std::string> heard;
};

// Keeps one sandbox for each test but makes no root by itself, so a test can fill the store or
// pick another kind of root first.
class RootSceneTest : public ::testing::Test {
protected:
    // Takes the frame as an argument because the sandbox fixes it on construction; the narrow
    // fixture below passes its own.
    explicit RootSceneTest(Size frame = {320, 480}) : sandbox(frame) {}

    // By the time this returns, the set-up has already sent requests and written to the records,
    // which the counts in the tests include.
    ProbeRoot* startRoot() {
        ProbeRoot* root = ProbeRoot::create();
        sandbox.harness.getScene()->addChild(root);
        return root;
    }

    FrameworkSandbox sandbox;
};

// At 1080 × 1920 the design is shown at scale 4, so 270 of its 320 units are visible across and
// the root has to shift by (320 − 270) / 2 = 25.
class RootSceneNarrowScreenTest : public RootSceneTest {
protected:
    RootSceneNarrowScreenTest() : RootSceneTest({1080, 1920}) {}
};

// The event scene, 2, opens only when the stored text names scene 1 as the invoker. Another
// invoker, a text without that entry or no text at all leads to the main scene, 1.
TEST(RootSceneFirstStartTest, AQueuedEventOpensTheEventSceneAndOtherwiseTheMainScene) {
    const struct {
        const char* name;
        const char* stored; // null: the key is absent
        int expectedScene;
    } cases[] = {
        {"opening event queued", "eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@", 2},
        {"no key", nullptr, 1},
        {"invoked by scene 2", "eventFileName==S_e3_enter.txt@eventType==I_2@invokeScene==I_2@", 1},
        {"no invokeScene entry", "eventType==I_2@", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sandbox for each case brings an empty store, so one row's stored text cannot
        // decide the next.
        FrameworkSandbox sandbox;
        // Written before the root is created, because the set-up reads it to choose the first
        // child.
        if (c.stored)
            sandbox.core.getStore()->setStringForKey(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO),
                                                     c.stored);
        ProbeRoot* root = ProbeRoot::create();
        sandbox.harness.getScene()->addChild(root);
        // Exactly one id: the root must not open the main scene first and then switch.
        EXPECT_EQ(root->createdIds, std::vector<int>{c.expectedScene});
        EXPECT_EQ(root->getCurrentSceneId(), c.expectedScene);
        ASSERT_NE(root->getCurrentChild(), nullptr);
        EXPECT_EQ(root->getCurrentChild()->getParent(), root);
        EXPECT_EQ(root->getCurrentChild()->getParentScene(), root);
        // The root counts as its own parent scene, while the child points up to the root.
        EXPECT_EQ(root->getParentScene(), root);
    }
}

TEST_F(RootSceneTest, SetUpRegistersTheAdsItselfAndAsksTheStoreOnce) {
    ProbeRoot* root = startRoot();
    const GameSettings& settings = GameSettings::getInstance();
    const auto& registrations = sandbox.adModule->getRegistrations();
    // An ASSERT, because the entries are read by index below. The order is banner, menu full
    // screen, event full screen.
    ASSERT_EQ(registrations.size(), 3u);
    EXPECT_EQ(registrations[0].kind, DesktopAdModule::SpotKind::INLINE);
    EXPECT_EQ(registrations[0].spotId, settings.bannerSpotId);
    EXPECT_EQ(registrations[1].kind, DesktopAdModule::SpotKind::FULL_SCREEN);
    EXPECT_EQ(registrations[1].spotId, settings.menuFullScreenSpotId);
    EXPECT_EQ(registrations[2].spotId, settings.eventFullScreenSpotId);
    for (const auto& registration : registrations) {
        EXPECT_EQ(registration.publisherId, settings.adPublisherId);
        EXPECT_EQ(registration.mediaId, settings.adMediaId);
    }

    EXPECT_EQ(VelmGlobalData::sharedManager()->getRootScene(), root);
    // Registered with the host exactly once, under the number the bridge currently gives out; that
    // number must not be 0.
    ASSERT_EQ(sandbox.hostActivity->callbackObjects.size(), 1u);
    EXPECT_EQ(sandbox.hostActivity->callbackObjects[0], NativeCallBacker::getCallBackObjNumber());
    EXPECT_NE(NativeCallBacker::getCallBackObjNumber(), 0);
    // The three product ids travel as one string joined with "@".
    EXPECT_EQ(sandbox.hostActivity->itemInfoRequests, std::vector<std::string>{"boost_5@boost_11@boost_18"});
    // Still open because the silent host never answers by itself; tests that need an answer send
    // one through eventFromNative.
    EXPECT_TRUE(root->isItemInfoRequesting());

    const auto& shows = sandbox.adModule->getShows();
    // The set-up shows the banner once, and neither full-screen spot.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].spotId, settings.bannerSpotId);
    EXPECT_TRUE(shows[0].isInline);
    EXPECT_EQ(shows[0].type, 1);
    EXPECT_EQ(shows[0].horizontalAlignment, 1);
    EXPECT_EQ(shows[0].verticalAlignment, 0);
    EXPECT_TRUE(shows[0].flag);
    EXPECT_TRUE(shows[0].isRegistered);
}

// Uses RootScene itself with the hooks the sandbox installed, so the real EventScene and
// GameMainScene are created where other tests use probes.
TEST_F(RootSceneTest, TheQueuedEventDecidesTheFirstChildScene) {
    struct Case {
        int invokingScene;
        int eventType;
        const char* fileName;
        int expectedScene;
    };
    const Case cases[] = {{1, 2, "e0_enter.txt", RootScene::eventSceneId},
                          {2, 1, "", RootScene::mainGameSceneId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedScene);
        // Saved before create so that the new root finds it. The second case overwrites what the
        // first one stored.
        VelmGlobalData::saveEventInfoForCrossScene(c.invokingScene, c.eventType, c.fileName);
        RootScene* root = RootScene::create();
        ASSERT_NE(root, nullptr);
        sandbox.harness.getScene()->addChild(root);
        EXPECT_EQ(root->getCurrentSceneId(), c.expectedScene);
        if (c.expectedScene == RootScene::eventSceneId)
            EXPECT_NE(dynamic_cast<EventScene*>(root->getCurrentChild()), nullptr);
        else
            EXPECT_NE(dynamic_cast<GameMainScene*>(root->getCurrentChild()), nullptr);
        // The child scene and the banner backdrop are the root's only children.
        EXPECT_EQ(root->getChildrenCount(), 2u);
        // Takes the root out of the scene so that the next case's root stands there alone.
        root->removeFromParent();
    }
}

TEST_F(RootSceneNarrowScreenTest, TheBannerBackdropIsMadeOnceAndStaysAboveEveryNewChild) {
    // 270 visible units out of 320. The backdrop therefore measures 320 × 0.84375 = 270 by 50 ×
    // 0.84375 = 42.1875 points.
    const float s = 0.84375f;
    ProbeRoot* root = startRoot();
    EXPECT_EQ(root->getPosition(), Vec2(25, 0));
    engine::Node* banner = root->getChildByTag(RootScene::bannerBackdropTag);
    ASSERT_NE(banner, nullptr);
    // Last among the children means drawn last, above the child scene.
    EXPECT_EQ(root->getChildren().back(), banner);
    // The strip 320·s wide and 50·s high along the bottom of the window.
    Rect box = banner->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMinY(), 0, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 320 * s, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 50 * s, 1e-3);

    // Goes to another scene and back again, so a return to an earlier id is covered too.
    for (int id : {1, 2, 1}) {
        SCOPED_TRACE(id);
        root->changeScene(id);
        root->drawBottomBanner();
        std::vector<engine::Node*> banners = testing_support::Harness::findAll(
            root, [](engine::Node* node) { return node->getTag() == RootScene::bannerBackdropTag; });
        // The whole tree is searched by tag, so a second backdrop would be found wherever it hung;
        // comparing pointers shows that the first one was kept.
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0], banner);
        // The order of 700 is what keeps the backdrop last even though each new child scene is
        // added after it.
        EXPECT_EQ(banner->getLocalZOrder(), 700);
        EXPECT_EQ(root->getChildren().back(), banner);
        EXPECT_EQ(root->getChildrenCount(), 2u);
    }
    // Shown again on every call, from set-up and from the three here.
    EXPECT_EQ(sandbox.adModule->getShows().size(), 4u);
}

TEST_F(RootSceneTest, ChangingTheSceneReleasesTheOldChildAfterPreparingIt) {
    ProbeRoot* root = startRoot();
    // An extra reference keeps the old child alive after the change, so its parent can still be
    // read.
    engine::RefPtr<BaseScene> first(root->getCurrentChild());
    root->journal.clear();
    root->changeScene(2);
    // The old child hears this one call, and the new child hears nothing merely for being opened.
    EXPECT_EQ(root->journal, std::vector<std::string>{"prepareForRelease"});
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(root->getCurrentChild(), first.get());
    EXPECT_EQ(root->getCurrentChild()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(root->createdIds, (std::vector<int>{1, 2}));

    // A scene the child asks for that does not exist yet: the old one goes, nothing comes.
    root->journal.clear();
    root->changeSceneFromChild(3);
    EXPECT_EQ(root->getCurrentSceneId(), 3);
    // ProbeRoot makes a scene for id 3 as well, so there is a current child to ask for its parent.
    EXPECT_EQ(root->getCurrentChild()->getParent(), root);
}

TEST_F(RootSceneTest, ViewEventsReachTheChildAsTheRootRoutesThem) {
    // The same pair goes along with each name, so the 42 and 7 in the journal show that the list
    // was passed on.
    VariantList answer{Variant(42), Variant(7)};
    const struct {
        const char* name;
        // The full journal in order. A finished tutorial dialog gives the child two calls, with
        // false for the plain answer and true for the yes answer. An empty list means the child
        // must hear nothing; the last row differs from a routed name only by a small t, so names
        // have to match in case.
        std::vector<std::string> childHears;
    } cases[] = {
        {"onTutorialDialogDone", {"event onTutorialDialogDone 42 7", "onFullScreenEvent false"}},
        {"onTutorialDialogDoneWithYes", {"event onTutorialDialogDoneWithYes 42 7", "onFullScreenEvent true"}},
        {"onTextTutorialDone", {"event onTextTutorialDone 42 7"}},
        {"onShareBoostDone", {"event onShareBoostDone 42 7"}},
        {"lockBottomTab", {}},
        {"unLockBottomTab", {}},
        {"onTextTutorialDonePrepare", {}},
        {"DisableIgnoreButtonTap", {}},
        {"onCommonDialogDone", {}},
        {"ontutorialDialogDone", {}},
    };
    ProbeRoot* root = startRoot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->journal.clear();
        root->eventFromView(c.name, &answer);
        EXPECT_EQ(root->journal, c.childHears);
    }
    // None of the routed names may also open a tutorial or message.
    EXPECT_TRUE(root->tutorials.empty());
}

// Both events carry the id in a single Variant, not in a list. A tutorial is passed on unforced
// and a message forced; a message event without an id is ignored.
TEST_F(RootSceneTest, TutorialsAreShownOnceAndMessagesEveryTime) {
    ProbeRoot* root = startRoot();
    Variant tutorial(2);
    Variant message(9);
    root->eventFromView("onTutorialEvent", &tutorial);
    root->eventFromView("onDialogMsg", &message);
    root->eventFromView("onDialogMsg", nullptr);
    EXPECT_EQ(root->tutorials, (std::vector<std::pair<int, bool>>{{2, false}, {9, true}}));
}

TEST_F(RootSceneTest, AGrantedShareBoostIsAnnouncedToTheChild) {
    ProbeRoot* root = startRoot();
    root->journal.clear();
    // Puts the granted flag where the polling looks for it. The root is reached through the global
    // state, where its set-up registered it.
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
    EXPECT_TRUE(VelmGlobalData::pollingShareBoost());
    // The announcement carries no list, so the entry is the name alone.
    EXPECT_EQ(root->journal, std::vector<std::string>{"event onShareBoostDone"});
}

TEST_F(RootSceneTest, BackgroundAndForegroundReachTheChild) {
    ProbeRoot* root = startRoot();
    root->journal.clear();
    root->onGoToInActive();
    root->onBackFromInActive();
    EXPECT_EQ(root->journal, (std::vector<std::string>{"onGoToInActive", "onBackFromInActive"}));
}

TEST_F(RootSceneTest, ItemInformationClearsTheRequestAndReachesTheShopWithDataAndValue) {
    ProbeRoot* root = startRoot();
    ShopProbe shop;
    // The root keeps only the pointer, so the receiver has to outlive its use by the root.
    root->setPurchaseEventCallBackForChild(&shop);
    ASSERT_TRUE(root->isItemInfoRequesting());

    // A second request while one is in flight sends nothing, by call or by view event.
    root->updatePurchaseItemInfo();
    root->eventFromView("updatePurchaseItemInfo", nullptr);
    // Still the single request from the set-up: both attempts were dropped while it was open.
    EXPECT_EQ(sandbox.hostActivity->itemInfoRequests.size(), 1u);

    // Items are separated by "@" and their fields by "#". From "boost_5#a#¥120" the number 5
    // becomes the key and the third field, ¥120, the stored text.
    root->eventFromNative("InAppPurchase_GetInfoSuccess", "boost_5#a#¥120@boost_18#b#¥360", 3);
    EXPECT_FALSE(root->isItemInfoRequesting());
    // The shop gets the name without its "InAppPurchase_" prefix and the data text unparsed.
    EXPECT_EQ(shop.heard, std::vector<std::string>{"GetInfoSuccess boost_5#a#¥120@boost_18#b#¥360 3"});
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo(),
              (std::map<int, std::string>{{5, "¥120"}, {18, "¥360"}}));

    // With the first request answered, the same event now sends a second one.
    root->eventFromView("updatePurchaseItemInfo", nullptr);
    EXPECT_EQ(sandbox.hostActivity->itemInfoRequests.size(), 2u);
}

// Success, time-out, invalid and failed answers all have to clear the flag; if one did not, no
// further item request could go out.
TEST_F(RootSceneTest, EveryItemInformationAnswerEndsTheRequest) {
    ProbeRoot* root = startRoot();
    for (const char* answer : {"InAppPurchase_GetInfoTimeOut", "InAppPurchase_GetInfoIsInvalid",
                               "InAppPurchase_FailedGetInfo", "InAppPurchase_GetInfoSuccess"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(root->isItemInfoRequesting());
        // No shop open: the answer still ends the request.
        root->eventFromNative(answer, "", 0);
        EXPECT_FALSE(root->isItemInfoRequesting());
        // Opens the next request, so the following answer again has one to end. With the one from
        // the set-up that makes 1 + 4 = 5.
        root->updatePurchaseItemInfo();
    }
    EXPECT_EQ(sandbox.hostActivity->itemInfoRequests.size(), 5u);
}

TEST(RootSceneRecoverTest, ARestoredPackAddsItsItemsAndShowsMessageTenAHundredthOfASecondLater) {
    // Run with and without a shop, because a restored purchase is handled by the root itself and
    // must not depend on a receiver.
    for (bool shopOpen : {false, true}) {
        SCOPED_TRACE(shopOpen ? "shop open" : "shop closed");
        FrameworkSandbox sandbox;
        ProbeRoot* root = ProbeRoot::create();
        sandbox.harness.getScene()->addChild(root);
        ShopProbe shop;
        if (shopOpen)
            root->setPurchaseEventCallBackForChild(&shop);
        // Starts from 2 so that the result, 2 + 11 = 13, shows that the pack is added to the stock
        // and does not replace it.
        VelmGlobalData::addPurchaseItemValue(2);

        root->eventFromNative("InAppPurchase_RecoverPurchase", "boost_11", 0);
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 13);
        // The items count at once, but the message waits for the scheduler and appears only with
        // the next step.
        EXPECT_TRUE(root->tutorials.empty());
        sandbox.harness.step();
        EXPECT_EQ(root->tutorials, (std::vector<std::pair<int, bool>>{{10, true}}));
        // Five more steps show that the delayed message fires once and does not repeat.
        sandbox.harness.step(5);
        EXPECT_EQ(root->tutorials.size(), 1u);
        // Even an open shop hears nothing of a restored purchase.
        EXPECT_TRUE(shop.heard.empty());
    }
}

// An unknown number, an empty id, the beginning of a real id and a real id in capitals: a pack has
// to match exactly.
TEST_F(RootSceneTest, ARestoredPurchaseThatIsNoKnownPackAddsAndShowsNothing) {
    ProbeRoot* root = startRoot();
    for (const char* productId : {"boost_99", "", "boost_1", "BOOST_11"})
        root->eventFromNative("InAppPurchase_RecoverPurchase", productId, 0);
    // Gives a delayed message time to appear before its absence is checked.
    sandbox.harness.step(3);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
    EXPECT_TRUE(root->tutorials.empty());
}

TEST_F(RootSceneTest, ResultsGoToTheReceiverOfTheirCategoryOrAreDropped) {
    ProbeRoot* root = startRoot();
    ShopProbe purchases;
    ShopProbe movies;

    // No receivers: a watched movie and a purchase change nothing.
    root->journal.clear();
    // Results without a receiver are dropped and not kept for later: the lists heard below hold
    // only what is sent after the receivers are set.
    root->eventFromNative("AdMovie_AdWatched", "", 0);
    root->eventFromNative("InAppPurchase_PurchaseSuccess", "", 0);
    sandbox.harness.step(2);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
    // A purchase result is no answer to the item request, so that one stays open.
    EXPECT_TRUE(root->isItemInfoRequesting());
    EXPECT_TRUE(root->journal.empty());
    EXPECT_TRUE(root->tutorials.empty());

    root->setPurchaseEventCallBackForChild(&purchases);
    root->setAdMovieEventCallBackForChild(&movies);
    // The part before "_" picks the receiver and the rest is passed on as the name, even a new one
    // such as "AdSomethingNew". An unknown category reaches nobody, and a name without a separator
    // is logged.
    const char* const events[] = {
        "AdMovie_AdWatched",
        "AdMovie_AdSkipped",
        "AdMovie_AdCannotShow",
        "AdMovie_AdSomethingNew",
        "AdMovie_AdClosed",
        "InAppPurchase_PurchaseSuccess",
        "InAppPurchase_CancelPurchase",
        "Other_AdWatched",
        "NoSeparator",
    };
    for (const char* name : events)
        root->eventFromNative(name, "d", 5);
    EXPECT_EQ(movies.heard, (std::vector<std::string>{"AdWatched d 5", "AdSkipped d 5", "AdCannotShow d 5",
                                                      "AdSomethingNew d 5", "AdClosed d 5"}));
    EXPECT_EQ(purchases.heard, (std::vector<std::string>{"PurchaseSuccess d 5", "CancelPurchase d 5"}));
    EXPECT_TRUE(sandbox.hasLogLineContaining("NoSeparator"));

    // Null takes the receiver away, so the next movie result goes nowhere and the count stays at
    // five.
    root->setAdMovieEventCallBackForChild(nullptr);
    root->eventFromNative("AdMovie_AdFailed", "", 0);
    EXPECT_EQ(movies.heard.size(), 5u);
}

TEST_F(RootSceneTest, AChildChangesTheSceneAndNamesTheShopThroughViewEvents) {
    ProbeRoot* root = startRoot();
    Variant eventScene(RootScene::eventSceneId);
    // The scene id travels as a pointer to a single Variant.
    root->eventFromView(ViewEvents::CHANGE_SCENE, &eventScene);
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId);
    root->eventFromView(ViewEvents::CHANGE_SCENE, nullptr);
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId) << "no id, no change";

    ShopProbe shop;
    ShopProbe otherShop;
    // Cast to VelmCallBack* before it becomes a void*, because a void* may only be turned back
    // into the type it was made from. The one event names the receiver for purchases and for
    // movies.
    root->eventFromView(ViewEvents::SET_SHOP_RECEIVER, static_cast<VelmCallBack*>(&shop));
    EXPECT_EQ(root->getPurchaseEventCallBack(), &shop);
    EXPECT_EQ(root->getAdMovieEventCallBack(), &shop);
    // Leaving only counts for the view that is the current receiver, so a late goodbye from
    // another shop cannot cut off the present one.
    root->eventFromView(ViewEvents::SHOP_LEFT, static_cast<VelmCallBack*>(&otherShop));
    EXPECT_EQ(root->getPurchaseEventCallBack(), &shop) << "another view leaving changes nothing";
    root->eventFromView(ViewEvents::SHOP_LEFT, static_cast<VelmCallBack*>(&shop));
    EXPECT_EQ(root->getPurchaseEventCallBack(), nullptr);
    EXPECT_EQ(root->getAdMovieEventCallBack(), nullptr);
}

TEST_F(RootSceneTest, HostAnswersArriveThroughTheBridgeWithTheRegisteredNumber) {
    ProbeRoot* root = startRoot();
    ShopProbe shop;
    root->setPurchaseEventCallBackForChild(&shop);
    // The number the root gave the host during set-up. Answers come back with it, and the bridge
    // uses it to find the receiver.
    int64_t number = sandbox.hostActivity->callbackObjects.at(0);
    NativeCallBacker::onSingletonCallBack(number, "InAppPurchase_GetInfoSuccess", "boost_11#x#250円", 1);
    EXPECT_EQ(shop.heard, std::vector<std::string>{"GetInfoSuccess boost_11#x#250円 1"});
    // The price is kept as text, so "250円" is stored just as the host wrote it.
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo().at(11), "250円");
}

TEST_F(RootSceneTest, AGoneRootIsForgottenByTheGlobalStateAndTheBridge) {
    {
        // This reference becomes the only one once the pool is cleared, so the end of the block
        // destroys the root. It is never added to a scene, which would hold another.
        engine::RefPtr<RootScene> root(ProbeRoot::create());
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(VelmGlobalData::sharedManager()->getRootScene(), root.get());
    }
    // The global state and the bridge hold plain pointers or numbers, so the root has to sign
    // itself off or later calls would reach a dead object.
    EXPECT_EQ(VelmGlobalData::sharedManager()->getRootScene(), nullptr);
    EXPECT_EQ(NativeCallBacker::getCallBackObjNumber(), 0);
    // The share grant has nobody to tell now, and tells nobody.
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
    // The grant still counts and returns true although no root is left to announce it.
    EXPECT_TRUE(VelmGlobalData::pollingShareBoost());
}

TEST(RootSceneLaunchTest, TheLaunchRunsTheRootSceneAndSeedsTheRandomNumbers) {
    FrameworkSandbox sandbox({720, 1280});
    // Holding the old scene keeps its address in use, so the comparison below cannot be fooled by
    // a new scene at the same place.
    engine::RefPtr<engine::Scene> before(sandbox.harness.getScene());
    GameApplication application(GameComposition::createApplicationHooks());
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, before.get());
    // The launch scene holds the root and nothing else, which makes front() the root.
    ASSERT_EQ(running->getChildrenCount(), 1u);
    auto* root = dynamic_cast<RootScene*>(running->getChildren().front());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(VelmGlobalData::sharedManager()->getRootScene(), root);
    // The first run queued the opening event, so the event scene shows first.
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::eventSceneId);
    EXPECT_NE(root->getCurrentChild(), nullptr);

    // Seeding again with the clock's whole seconds has to give the same first number. That works
    // only if the launch used this seed and nothing has drawn a number since.
    long drawn = GameRandom::next();
    GameRandom::seed(long(engine::Director::getInstance()->getClock().getWallSeconds()));
    EXPECT_EQ(drawn, GameRandom::next());
}

// On top means last among the running scene's children. The hooks look for the root there, so its
// place in the scene decides whether it is told.
TEST(RootSceneLaunchTest, BackgroundAndForegroundTellTheRootOnlyWhileItIsOnTop) {
    FrameworkSandbox sandbox;
    ProbeRoot* root = ProbeRoot::create();
    engine::Scene* scene = sandbox.harness.getScene();
    scene->addChild(root);
    root->journal.clear();
    GameApplication application(GameComposition::createApplicationHooks());

    application.applicationDidEnterBackground();
    // Going to the background also stops the director, and coming back starts it again, whatever
    // the root does.
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    application.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(root->journal, (std::vector<std::string>{"onGoToInActive", "onBackFromInActive"}));

    // A plain node added after the root takes the top place, so the second round must leave the
    // journal at two entries.
    scene->addChild(engine::Node::create());
    application.applicationDidEnterBackground();
    application.applicationWillEnterForeground();
    EXPECT_EQ(root->journal.size(), 2u);
}

TEST_F(RootSceneTest, TheBannerEventPutsTheBannerUpAgainAndStaysWithTheRoot) {
    ProbeRoot* root = startRoot();
    // Removes the backdrop made during set-up, so finding one afterwards proves that the event
    // built it anew.
    root->getChildByTag(RootScene::bannerBackdropTag)->removeFromParent();
    root->journal.clear();
    root->eventFromView("drawBottomBanner", nullptr);
    EXPECT_NE(root->getChildByTag(RootScene::bannerBackdropTag), nullptr);
    // One show from the set-up and one from the event.
    EXPECT_EQ(sandbox.adModule->getShows().size(), 2u);
    EXPECT_TRUE(root->journal.empty());
}

// The program's hooks are all the root calls outside the framework, and a root keeps the ones it was set
// up with: a later install, even of none, changes nothing for it, and it still unregisters itself.
TEST(RootSceneHooksTest, ARootCallsOnlyTheHooksItWasSetUpWith) {
    FrameworkSandbox sandbox;
    const GameSettings& settings = GameSettings::getInstance();
    // The hooks below write into these lists by reference and the root keeps its own copy of the
    // hooks, so the root has to be destroyed before the lists are.
    std::vector<std::string> calls;
    std::vector<VelmNativeCallBack*> receivers;
    std::vector<std::string> childJournal;
    RootScene::Hooks hooks;
    hooks.createChildScene = [&](int id) -> BaseScene* {
        calls.push_back("scene " + std::to_string(id));
        return new ProbeScene(&childJournal);
    };
    hooks.showTutorial = [&](RootScene*, int id, bool forced) {
        calls.push_back("tutorial " + std::to_string(id) + (forced ? " forced" : ""));
    };
    hooks.registerInlineAdSpot = [&](const std::string& publisher, const std::string& media,
                                     const std::string& spot) {
        calls.push_back("inline " + publisher + " " + media + " " + spot);
    };
    hooks.registerFullScreenAdSpot = [&](const std::string& publisher, const std::string& media,
                                         const std::string& spot) {
        calls.push_back("full screen " + publisher + " " + media + " " + spot);
    };
    // The three numbers are written without spaces, so 1, 1 and 0 with the flag set give "110
    // flag".
    hooks.showInlineAd = [&](const std::string& spot, int type, int horizontal, int vertical, bool flag) {
        calls.push_back("show " + spot + " " + std::to_string(type) + std::to_string(horizontal) +
                        std::to_string(vertical) + (flag ? " flag" : ""));
    };
    hooks.setNativeReceiver = [&](VelmNativeCallBack* receiver) {
        calls.push_back("receiver");
        receivers.push_back(receiver);
    };
    hooks.removeNativeReceiver = [&](VelmNativeCallBack* receiver) {
        calls.push_back("receiver gone");
        receivers.push_back(receiver);
    };
    hooks.requestPurchaseItemInfo = [&](const std::string& ids) { calls.push_back("items " + ids); };
    RootScene::setHooks(hooks);

    // Kept only to compare addresses once the root is gone; it must not be dereferenced then. It
    // is taken while the root lives because the conversion to this base type may shift the
    // address.
    VelmNativeCallBack* made = nullptr;
    {
        engine::RefPtr<RootScene> root(RootScene::create());
        ASSERT_TRUE(root);
        made = root.get();
        // Installs empty hooks while the root is alive. What follows still has to land in calls,
        // which shows that the root kept its own set.
        RootScene::setHooks({});
        Variant tutorial(4);
        // One Variant serves both events, so "tutorial 4" and "tutorial 4 forced" differ only by
        // the event that caused them.
        root->eventFromView("onTutorialEvent", &tutorial);
        root->eventFromView("onDialogMsg", &tutorial);
        root->changeScene(RootScene::eventSceneId);
        // Drops the pool's reference, leaving the block's end to destroy the root and trigger
        // "receiver gone".
        engine::AutoreleasePool::getInstance().clear();
    }
    const std::string ids = settings.adPublisherId + " " + settings.adMediaId + " ";
    const std::string banner = "show " + settings.bannerSpotId + " 110 flag";
    // The exact order matters: the ad spots are registered before the banner is shown, the first
    // child exists before host answers can arrive, and the receiver is in place before the item
    // request goes out.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"inline " + ids + settings.bannerSpotId,
                                        "full screen " + ids + settings.menuFullScreenSpotId,
                                        "full screen " + ids + settings.eventFullScreenSpotId, "scene 1",
                                        "receiver", "items boost_5@boost_11@boost_18", banner, "tutorial 4",
                                        "tutorial 4 forced", "scene 2", "receiver gone"}));
    // The pointer handed in at set-up and the one taken back at the end have to be the same.
    EXPECT_EQ(receivers, (std::vector<VelmNativeCallBack*>{made, made}));
    // Nothing went past the hooks to the installed module or host.
    EXPECT_TRUE(sandbox.adModule->getRegistrations().empty());
    EXPECT_TRUE(sandbox.hostActivity->itemInfoRequests.empty());
}

TEST(RootSceneHooksTest, WithoutHooksTheRootShowsNoChildSceneAndSaysSo) {
    FrameworkSandbox sandbox;
    // Replaces the hooks the sandbox has just installed and has to come before create, since a
    // root takes its hooks during set-up.
    RootScene::setHooks({});
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    sandbox.harness.getScene()->addChild(root);
    // The id is still set to the scene that was wanted, even though no child could be made for it.
    EXPECT_EQ(root->getCurrentSceneId(), RootScene::mainGameSceneId);
    EXPECT_EQ(root->getCurrentChild(), nullptr);
    EXPECT_TRUE(sandbox.hasLogLineContaining("there is no child scene 1; nothing shown"));
    Variant tutorial(4);
    // An event that needs an absent hook has to pass without effect.
    root->eventFromView("onTutorialEvent", &tutorial);
    EXPECT_TRUE(sandbox.adModule->getRegistrations().empty());
    EXPECT_TRUE(sandbox.hostActivity->itemInfoRequests.empty());
    // The backdrop belongs to the root itself and needs no hook.
    EXPECT_NE(root->getChildByTag(RootScene::bannerBackdropTag), nullptr);
}

} // namespace
