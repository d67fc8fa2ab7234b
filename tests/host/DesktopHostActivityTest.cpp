#include "host/DesktopHostActivity.h"

#include "core/CoreSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "engine/base/Ref.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/RootScene.h"
#include "framework/VelmNativeCallBack.h"
#include "host/Clipboard.h"
#include "host/DesktopMovieOverlay.h"
#include "host/GameComposition.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/InAppPurchase.h"
#include "platform/NativeCallBacker.h"
#include "platform/VelmTweet.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;

// Name and payload are compared together, so an event with the right name but the wrong data still
// fails a test.
struct NativeEvent {
    std::string name;
    std::string data;

    bool operator==(const NativeEvent&) const = default;
};

// Found by GoogleTest when a comparison fails, so the two event lists are printed as readable
// text.
std::ostream& operator<<(std::ostream& out, const NativeEvent& event) {
    return out << event.name << " [" << event.data << "]";
}

using Events = std::vector<NativeEvent>;

// Stands where the root scene stands, to see what the desktop host answers and when.
class RecordingReceiver : public VelmNativeCallBack {
public:
    // Copies both strings into the event, so the record does not depend on how long the caller
    // keeps its buffers. The integer argument is dropped and no test can see it.
    void eventFromNative(const char* name, const char* data, int) override { events.push_back({name, data}); }

    Events events;
};

const std::string shareText = "頼む…アプリをやって俺達の解散を防いでくれ！ #オルヴァンタ";
const std::string storeUrl = "https://orvanta.example/store";

class DesktopHostActivityTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    // Outcome and movie length are set explicitly, so a test starts from SUCCESS and 3 seconds
    // whatever the environment says about the outcome.
    DesktopHostActivityTest() {
        auto activity = std::make_unique<DesktopHostActivity>();
        host = activity.get();
        host->setPurchaseOutcome(DesktopHostActivity::PurchaseOutcome::SUCCESS);
        host->setMovieSeconds(3);
        HostActivity::setJavaActivity(std::move(activity));
        RootScene::setHooks(GameComposition::createRootHooks());
        NativeCallBacker::setCallBackObj(&receiver);
        // The lambda captures this and writes to a member, so the earlier writer is kept and must
        // be put back before the fixture's members are destroyed.
        previousWriter = Clipboard::setWriter([this](const std::string& text) { clipboard.push_back(text); });
    }

    // This body runs before the members are destroyed, so the globals let go of the clipboard
    // lambda and the receiver while both still exist.
    ~DesktopHostActivityTest() override {
        Clipboard::setWriter(previousWriter);
        RootScene::setHooks({});
        HostActivity::setJavaActivity(nullptr);
        NativeCallBacker::removeCallBackObj(&receiver);
    }

    // Long enough for every answer of the desktop store (0.5 s) to arrive, and one frame more.
    void waitForAnswers() {
        harness.stepSeconds(0.5);
        harness.step();
    }

    // Looks only at direct children of the scene and returns the first overlay found, or null when
    // no movie is showing. Tests use the null result as proof that the movie has gone.
    DesktopMovieOverlay* findOverlay() const {
        for (engine::Node* child : harness.getScene()->getChildren())
            if (auto* overlay = dynamic_cast<DesktopMovieOverlay*>(child))
                return overlay;
        return nullptr;
    }

    // A failed ASSERT in here returns from this helper only, and the calling test carries on. The
    // tap goes to the middle of the button's box in world coordinates, so it takes the same route
    // as a player's touch.
    void tapButton(int tag) {
        DesktopMovieOverlay* overlay = findOverlay();
        ASSERT_NE(overlay, nullptr);
        engine::Node* button = Harness::findByTag(overlay, tag);
        ASSERT_NE(button, nullptr);
        engine::Rect box = Harness::getWorldBoundingBox(button);
        harness.tap({box.getMidX(), box.getMidY()});
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Harness harness;
    CoreSandbox sandbox;
    DesktopHostActivity* host = nullptr;
    RecordingReceiver receiver;
    std::vector<std::string> clipboard;
    testing_support::LogCapture log;
    Clipboard::Writer previousWriter;
};

TEST_F(DesktopHostActivityTest, ItemInformationArrivesOnALaterFrameWithThePricesOfTheThreePacks) {
    InAppPurchase::getPurchaseItemInfoListAsync(VelmGlobalData::getPurchaseItemIdsAsString().c_str());
    EXPECT_TRUE(receiver.events.empty()) << "never answered inside the request";
    harness.step();
    EXPECT_TRUE(receiver.events.empty()) << "the store takes its time";

    waitForAnswers();
    // Fields of one product are joined by # as id, name and price, and products are joined by @
    // with none at the end. The list is compared as a whole, so a second answer would fail too.
    EXPECT_EQ(receiver.events, (Events{{"InAppPurchase_GetInfoSuccess",
                                        "boost_5#加速装置 5回分#120円@boost_11#加速装置 11回分#240円@"
                                        "boost_18#加速装置 18回分#360円"}}));
}

TEST_F(DesktopHostActivityTest, ItemInformationNamesOnlyTheProductsTheStoreKnows) {
    struct Case {
        const char* ids;
        NativeEvent answer;
    };
    // An unknown id is dropped when a known one stands beside it: boost_18@boost_99 yields
    // boost_18 alone. When no known id remains, as with boost_99 or an empty list, the answer
    // changes to the invalid event with no data.
    const Case cases[] = {
        {"boost_18@boost_99", {"InAppPurchase_GetInfoSuccess", "boost_18#加速装置 18回分#360円"}},
        {"boost_99", {"InAppPurchase_GetInfoIsInvalid", ""}},
        {"", {"InAppPurchase_GetInfoIsInvalid", ""}},
    };
    // Waiting inside each pass lets its answer arrive before the next pass clears the record, so
    // answers cannot leak between cases.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.ids);
        receiver.events.clear();
        InAppPurchase::getPurchaseItemInfoListAsync(testCase.ids);
        waitForAnswers();
        EXPECT_EQ(receiver.events, Events{testCase.answer});
    }
}

TEST_F(DesktopHostActivityTest, TheRootScenesRequestStaysInFlightUntilTheAnswerComes) {
    // The RefPtr holds its own reference, so the root can still be queried and is released only
    // after it has left the scene.
    engine::RefPtr<RootScene> root(RootScene::create());
    ASSERT_TRUE(root);
    harness.getScene()->addChild(root.get());
    // The test makes no request itself; the flag is already set once the root has been created and
    // added to the scene.
    EXPECT_TRUE(root->isItemInfoRequesting());

    waitForAnswers();
    EXPECT_FALSE(root->isItemInfoRequesting());
    EXPECT_TRUE(receiver.events.empty()) << "the root took the receiver's place";
    root->removeFromParent();
}

TEST_F(DesktopHostActivityTest, EachPurchaseOutcomeIsAnsweredExactlyOnceOnALaterFrame) {
    struct Case {
        DesktopHostActivity::PurchaseOutcome outcome;
        const char* answer;
    };
    const Case cases[] = {
        {DesktopHostActivity::PurchaseOutcome::SUCCESS, "InAppPurchase_PurchaseSuccess"},
        {DesktopHostActivity::PurchaseOutcome::FAILURE, "InAppPurchase_FailedPurchase"},
        {DesktopHostActivity::PurchaseOutcome::CANCEL, "InAppPurchase_CancelPurchase"},
        {DesktopHostActivity::PurchaseOutcome::TIMEOUT, "InAppPurchase_PurchaseTimeOut"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.answer);
        receiver.events.clear();
        host->setPurchaseOutcome(testCase.outcome);
        InAppPurchase::execInAppPurchase("boost_11");
        EXPECT_TRUE(receiver.events.empty());

        waitForAnswers();
        // Two more seconds give a repeated answer time to show up. The comparison below would then
        // see two events instead of one.
        harness.stepSeconds(2);
        EXPECT_EQ(receiver.events, (Events{{testCase.answer, ""}}));
    }
}

// The fixture has set the outcome to SUCCESS, so this failure comes from the product id and not
// from the setting.
TEST_F(DesktopHostActivityTest, APurchaseOfAnUnknownProductFails) {
    InAppPurchase::execInAppPurchase("boost_99");
    waitForAnswers();
    EXPECT_EQ(receiver.events, (Events{{"InAppPurchase_FailedPurchase", ""}}));
}

TEST_F(DesktopHostActivityTest, ATimedOutPurchaseIsRestoredOnceByTheNextItemRequest) {
    host->setPurchaseOutcome(DesktopHostActivity::PurchaseOutcome::TIMEOUT);
    InAppPurchase::execInAppPurchase("boost_11");
    waitForAnswers();
    // Drops the timeout event, leaving only what the two item requests bring.
    receiver.events.clear();

    InAppPurchase::getPurchaseItemInfoListAsync("boost_5");
    waitForAnswers();
    InAppPurchase::getPurchaseItemInfoListAsync("boost_5");
    waitForAnswers();
    // The first request brings the restored boost_11 ahead of its own product list, although it
    // asked only for boost_5. The second brings just the list, which shows that the restore is not
    // repeated.
    EXPECT_EQ(receiver.events, (Events{{"InAppPurchase_RecoverPurchase", "boost_11"},
                                       {"InAppPurchase_GetInfoSuccess", "boost_5#加速装置 5回分#120円"},
                                       {"InAppPurchase_GetInfoSuccess", "boost_5#加速装置 5回分#120円"}}));
}

TEST_F(DesktopHostActivityTest, EveryTimedOutPurchaseIsKeptUntilRestoredEvenAcrossARestart) {
    host->setPurchaseOutcome(DesktopHostActivity::PurchaseOutcome::TIMEOUT);
    InAppPurchase::execInAppPurchase("boost_5");
    InAppPurchase::execInAppPurchase("boost_11");
    waitForAnswers();

    // The program quits before its next item request; the next one's host finds both.
    HostActivity::setJavaActivity(std::make_unique<DesktopHostActivity>());
    NativeCallBacker::setCallBackObj(&receiver);
    receiver.events.clear();
    // Two requests are queued before any frame runs. Both purchases must still come back once
    // each, in the order they were made and ahead of both product lists.
    InAppPurchase::getPurchaseItemInfoListAsync("boost_5");
    InAppPurchase::getPurchaseItemInfoListAsync("boost_5");
    waitForAnswers();
    const std::string info = "boost_5#加速装置 5回分#120円";
    EXPECT_EQ(receiver.events, (Events{{"InAppPurchase_RecoverPurchase", "boost_5"},
                                       {"InAppPurchase_RecoverPurchase", "boost_11"},
                                       {"InAppPurchase_GetInfoSuccess", info},
                                       {"InAppPurchase_GetInfoSuccess", info}}));
    // Nothing may stay under the saved key after the restore, or a later host would hand out the
    // same purchases again.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(
                  SavedKeyTable::getText(SavedKey::HOST_TIMED_OUT_PURCHASES)),
              "");
}

TEST_F(DesktopHostActivityTest, ThePurchaseOutcomeSettingIsReadFromTheEnvironment) {
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable. Afterwards the pointer serves only to tell an unset variable from one that was
    // set to an empty text.
    const char* previous = std::getenv("ORVANTA_PURCHASE_OUTCOME");
    std::string saved = previous ? previous : "";
    struct Case {
        const char* value;
        DesktopHostActivity::PurchaseOutcome outcome;
        bool refused;
    };
    // Matching is case-sensitive, so Cancel is refused just like never. A refused value falls back
    // to SUCCESS with one log line, while an empty value gives SUCCESS silently.
    const Case cases[] = {
        {"success", DesktopHostActivity::PurchaseOutcome::SUCCESS, false},
        {"failure", DesktopHostActivity::PurchaseOutcome::FAILURE, false},
        {"cancel", DesktopHostActivity::PurchaseOutcome::CANCEL, false},
        {"timeout", DesktopHostActivity::PurchaseOutcome::TIMEOUT, false},
        {"", DesktopHostActivity::PurchaseOutcome::SUCCESS, false},
        {"Cancel", DesktopHostActivity::PurchaseOutcome::SUCCESS, true},
        {"never", DesktopHostActivity::PurchaseOutcome::SUCCESS, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.value);
        log.clear();
        setenv("ORVANTA_PURCHASE_OUTCOME", testCase.value, 1);
        // A new activity is built after each setenv, since the fixture's own was created earlier
        // and had its outcome set by hand. EXPECT lets the loop go on after a mismatch, so the
        // variable is still restored below.
        EXPECT_EQ(DesktopHostActivity().getPurchaseOutcome(), testCase.outcome);
        EXPECT_EQ(log.getLines().size(), testCase.refused ? 1u : 0u);
    }
    if (previous)
        setenv("ORVANTA_PURCHASE_OUTCOME", saved.c_str(), 1);
    else
        unsetenv("ORVANTA_PURCHASE_OUTCOME");
}

TEST_F(DesktopHostActivityTest, TheMovieOverlayEndsWithTheResultsOfHowThePlayerLeftIt) {
    enum class Leave { WATCH_TO_THE_END, SKIP, CLOSE };
    struct Case {
        const char* label;
        Leave leave;
        Events answers;
    };
    // Leaving by any of the three ways ends with AdMovie_AdClosed. Watching or skipping puts one
    // event before it, and closing adds none.
    const Case cases[] = {
        {"watched to the end",
         Leave::WATCH_TO_THE_END,
         {{"AdMovie_AdWatched", ""}, {"AdMovie_AdClosed", ""}}},
        {"skipped", Leave::SKIP, {{"AdMovie_AdSkipped", ""}, {"AdMovie_AdClosed", ""}}},
        {"closed", Leave::CLOSE, {{"AdMovie_AdClosed", ""}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        receiver.events.clear();
        ImobileMaioBridge::exec();
        ASSERT_NE(findOverlay(), nullptr);
        EXPECT_EQ(host->getMovieOverlay(), findOverlay());

        if (testCase.leave == Leave::WATCH_TO_THE_END) {
            // The fixture's movie lasts 3 seconds: after 2.9 it must still be playing, and the
            // further 0.1 ends it.
            harness.stepSeconds(2.9);
            EXPECT_NE(findOverlay(), nullptr) << "still playing";
            EXPECT_TRUE(receiver.events.empty());
            harness.stepSeconds(0.1);
        } else {
            harness.step();
            tapButton(testCase.leave == Leave::SKIP ? DesktopMovieOverlay::SKIP_BUTTON_TAG
                                                    : DesktopMovieOverlay::CLOSE_BUTTON_TAG);
        }
        // The overlay leaves the scene before its results are delivered, so a receiver reacting to
        // them no longer finds the old movie there.
        EXPECT_EQ(findOverlay(), nullptr);
        EXPECT_TRUE(receiver.events.empty()) << "the answers come on the next frame";
        harness.step();
        EXPECT_EQ(receiver.events, testCase.answers);
        harness.stepSeconds(1);
        EXPECT_EQ(receiver.events, testCase.answers) << "and only once";
    }
}

TEST_F(DesktopHostActivityTest, ThePlayingMovieSwallowsTouchesMeantForTheGameUnderIt) {
    int presses = 0;
    engine::MenuItem* item = engine::MenuItem::create([&](engine::Ref*) { ++presses; });
    item->setContentSize({100, 40});
    item->setPosition(160, 60);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    // With the menu at 0, 0 the item's position is also its place in the scene, which is where the
    // taps below land.
    menu->setPosition(0, 0);
    harness.getScene()->addChild(menu);

    ImobileMaioBridge::exec();
    harness.step();
    harness.tap({160, 60});
    EXPECT_EQ(presses, 0);

    tapButton(DesktopMovieOverlay::CLOSE_BUTTON_TAG);
    harness.step();
    // The same point is tapped again with the overlay gone. The press counted now shows that the
    // first tap missed because of the movie and not because of its position.
    harness.tap({160, 60});
    EXPECT_EQ(presses, 1);
}

TEST_F(DesktopHostActivityTest, ASecondMovieWhileOneIsPlayingCannotBeShownAndTheFirstGoesOn) {
    ImobileMaioBridge::exec();
    ImobileMaioBridge::exec();
    harness.step();
    // The refusal of the second request arrives on the next frame as two events, while the first
    // movie has reported nothing yet.
    EXPECT_EQ(receiver.events, (Events{{"AdMovie_AdCannotShow", ""}, {"AdMovie_AdFailed", ""}}));

    // Together with the step above this is one frame more than the movie's 3 seconds, and that
    // frame delivers the results of its end.
    harness.stepSeconds(3);
    EXPECT_EQ(receiver.events, (Events{{"AdMovie_AdCannotShow", ""},
                                       {"AdMovie_AdFailed", ""},
                                       {"AdMovie_AdWatched", ""},
                                       {"AdMovie_AdClosed", ""}}));
}

TEST_F(DesktopHostActivityTest, AShareCopiesTheTextAndLinkAndItsGrantIsPickedUpByPolling) {
    for (bool withClipboard : {true, false}) {
        SCOPED_TRACE(withClipboard ? "with a clipboard" : "without one");
        if (!withClipboard)
            Clipboard::setWriter(nullptr);
        clipboard.clear();
        // Read anew in each pass, because the grant of the first pass has already raised the stock
        // by one.
        int stock = VelmGlobalData::getCurrentPurchaseItemValue();

        VelmTweet::execSpecialTweet(shareText.c_str(), "Images/common/game_icon.png", storeUrl.c_str(), 0);
        // Without a writer nothing is copied, yet the grant checked below still arrives, so the
        // reward does not depend on the clipboard.
        EXPECT_EQ(clipboard, withClipboard ? std::vector<std::string>{shareText + "\n" + storeUrl}
                                           : std::vector<std::string>{});
        EXPECT_FALSE(VelmGlobalData::pollingShareBoost()) << "not posted yet";

        waitForAnswers();
        // The poll that returns true also uses up the grant and adds one item, which is why the
        // next poll returns false.
        EXPECT_TRUE(VelmGlobalData::pollingShareBoost());
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), stock + 1);
        EXPECT_FALSE(VelmGlobalData::pollingShareBoost()) << "one share, one item";
        // The next share comes after the cool-down of this one's grant.
        harness.getClock().setWallSeconds(harness.getClock().getWallSeconds() +
                                          VelmGlobalData::shareCoolDownSeconds);
    }
    EXPECT_TRUE(receiver.events.empty()) << "a share has no callback";
}

TEST_F(DesktopHostActivityTest, AHostThatGoesAwayLeavesNoAnswerAndNoOverlayBehind) {
    // Leaves a purchase, a share and a movie pending at the same moment, so one removal of the
    // host has to cancel all three.
    InAppPurchase::execInAppPurchase("boost_5");
    VelmTweet::execSpecialTweet(shareText.c_str(), "Images/common/game_icon.png", storeUrl.c_str(), 0);
    ImobileMaioBridge::exec();
    ASSERT_NE(findOverlay(), nullptr);

    HostActivity::setJavaActivity(nullptr);
    EXPECT_EQ(findOverlay(), nullptr);
    // Four seconds is longer than both the store's 0.5 seconds and the movie's 3, so an answer
    // left behind would have arrived by now.
    harness.stepSeconds(4);
    EXPECT_TRUE(receiver.events.empty());
    EXPECT_FALSE(VelmGlobalData::pollingShareBoost());
}

} // namespace
