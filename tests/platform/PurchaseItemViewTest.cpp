/*
 * Plays purchases, reward movies and shares against the shop view and checks the item stock, the
 * messages its parent hears and the view's own children. A tap goes through the harness to the
 * shop, which asks the installed host; the answer comes back through the native callback and the
 * root scene and takes effect as frames are stepped. Some tests send the answer themselves. Stock,
 * watch time and share flag are saved values, so what one looped case grants is still there for
 * the next unless it is removed.
 */
#include "ShopSandbox.h"
#include "core/GameSettings.h"
#include "core/SavedKeyTable.h"
#include "core/SoundFiles.h"
#include "core/TutorialIds.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Application.h"
#include "engine/scene/WebView.h"
#include "host/Clipboard.h"
#include "platform/AdMovieWatchButtonView.h"
#include "platform/SNSShareButtonView.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::Harness;

// Centres of the shop's buttons, design units.
const Vec2 buyElevenPack(253, 270);
const Vec2 movieButton(80, 145);
const Vec2 closeButton(160, 77);
// The \b characters are part of the string the label returns, so a comparison has to contain them
// too.
const char* const stockOfEleven = "加速装置 \b※現在 11\b回分所持";

class PurchaseItemViewTest : public ::testing::Test {
protected:
    // Derived fixtures pass another host. The shop is not opened here, so a test can still change
    // saved values or the host's behaviour before the view reads them.
    explicit PurchaseItemViewTest(ShopSandbox::Host host = ShopSandbox::Host::DESKTOP) : sandbox(host) {
        // Past the first opening: no gift in the way.
        VelmGlobalData::setTutorialState(TutorialIds::SHOP_WELCOME);
    }

    Harness& harness() { return sandbox.harness; }
    std::vector<std::string>& heard() { return sandbox.parent->heard; }
    // Needs an open shop. A missing label would read "(no label)", so an expected empty string
    // also proves that the label is there.
    std::string stockText() const {
        return ShopSandbox::labelText(shop->getChildByTag(PurchaseItemView::stockLabelTag));
    }
    // The host answers 0.1 s after the tap; stepping 0.15 s leaves a margin, so the result has
    // been handled when this returns.
    void buyElevenPackAndWait() {
        harness().tap(buyElevenPack);
        harness().stepSeconds(ShopSandbox::answerDelay + 0.05);
    }

    ShopSandbox sandbox;
    // Set by each test from openShop; the helpers above that read it do not check for null.
    PurchaseItemView* shop = nullptr;
};

TEST_F(PurchaseItemViewTest, PacksShowTheStorePricesOrTheDefaultsBeforeAnyAnswer) {
    // In the item information "@" parts the packs and "#" the fields, and the third field is the
    // price shown: "boost_5#a#¥100" puts "¥100" on the first row.
    const struct {
        const char* name;
        const char* itemInfo; // null: the desktop host's own answer
        std::vector<std::string> prices;
    } cases[] = {
        {"desktop store", nullptr, {"120円", "240円", "360円"}},
        {"another store", "boost_5#a#¥100@boost_11#b#¥220@boost_18#c#¥330", {"¥100", "¥220", "¥330"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is sent before the shop opens, so the new view has to pick up prices that
        // arrived earlier. With null, the answer the desktop host gave while the sandbox was built
        // still stands.
        if (c.itemInfo)
            NativeCallBacker::onSingletonCallBack(NativeCallBacker::getCallBackObjNumber(),
                                                  "InAppPurchase_GetInfoSuccess", c.itemInfo, 0);
        shop = sandbox.openShop();
        ASSERT_NE(shop, nullptr);
        std::vector<std::string> names;
        std::vector<std::string> prices;
        // Sorts the labels by text: those with the purchase wording are names, other non-empty
        // ones count as prices. The stock label stays out because it is empty while nothing is
        // owned. A further label with text in the shop would therefore turn up among the prices.
        for (engine::Node* child : shop->getChildren()) {
            std::string text = ShopSandbox::labelText(child);
            if (text.find("回分を購入") != std::string::npos)
                names.push_back(text);
            else if (text != "(no label)" && !text.empty())
                prices.push_back(text);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"・5回分を購入", "・11回分を購入", "・18回分を購入"}));
        EXPECT_EQ(prices, c.prices);
        // The three buy buttons carry consecutive tags starting at firstBuyButtonTag, one for each
        // row.
        for (int row = 0; row < 3; ++row)
            EXPECT_NE(shop->getChildByTag(PurchaseItemView::firstBuyButtonTag + row), nullptr);
        shop->removeFromParent();
    }
}

TEST_F(PurchaseItemViewTest, EachPurchaseOutcomeGivesItsMessageAndOnlySuccessGivesItems) {
    using Outcome = DesktopHostActivity::PurchaseOutcome;
    // Failure and time-out share message 15, while a cancel by the player stays silent. The items
    // column is the expected stock, which is also what the case grants because the stock is
    // removed first.
    const struct {
        const char* name;
        Outcome outcome;
        int items;
        std::vector<std::string> heard;
    } cases[] = {
        {"success", Outcome::SUCCESS, 11, {"onDialogMsg 16"}},
        {"failure", Outcome::FAILURE, 0, {"onDialogMsg 15"}},
        {"cancel", Outcome::CANCEL, 0, {}},
        {"time-out", Outcome::TIMEOUT, 0, {"onDialogMsg 15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The success case leaves 11 items in the saved values; without this removal the failure
        // case after it would read 11 instead of 0.
        VelmUtil::removeValueFromUserDefault(SavedKeyTable::getText(SavedKey::BOOST_ITEM),
                                             VelmUtil::KIND_INTEGER);
        sandbox.audio.clearRecord();
        sandbox.desktop->setPurchaseOutcome(c.outcome);
        shop = sandbox.openShop();
        // Cleared after the opening, so that the comparison below sees nothing but what the
        // purchase causes.
        heard().clear();

        harness().tap(buyElevenPack);
        EXPECT_NE(shop->getChildByTag(PurchaseItemView::purchaseOverlayTag), nullptr);
        // Between the tap and the answer the view remembers how many items the pack is worth. A
        // success adds this number, and in all four outcomes it is back at 0 afterwards.
        EXPECT_EQ(shop->getPendingPurchaseCount(), 11);
        harness().stepSeconds(ShopSandbox::answerDelay + 0.05);

        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), c.items);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(shop->getChildByTag(PurchaseItemView::purchaseOverlayTag), nullptr);
        EXPECT_EQ(shop->getPendingPurchaseCount(), 0);
        // With no items the label is kept but its text is empty, so the stock line appears with
        // the first item owned.
        EXPECT_EQ(stockText(), c.items ? stockOfEleven : "");
        EXPECT_EQ(sandbox.audio.countPlayed(SoundFiles::PURCHASE), c.items ? 1 : 0);
        shop->removeFromParent();
    }
}

TEST_F(PurchaseItemViewTest, ASuccessWithNothingPendingAddsAndShowsNothing) {
    shop = sandbox.openShop();
    buyElevenPackAndWait();
    // Stops the test here if the real purchase failed, since the cases below compare against these
    // 11 items.
    ASSERT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 11);
    heard().clear();
    const struct {
        const char* name;
        int answers;
    } cases[] = {{"a duplicate of the last success", 1}, {"two in one frame", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All the answers of a case are sent before a frame is stepped, so the second case has two
        // successes waiting together. The pending count is already 0, so the stock stays at 11 and
        // no message 16 is heard.
        for (int i = 0; i < c.answers; ++i)
            sandbox.answer("InAppPurchase_PurchaseSuccess");
        harness().step(2);
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 11);
        EXPECT_TRUE(heard().empty());
        EXPECT_EQ(stockText(), stockOfEleven);
    }
}

TEST_F(PurchaseItemViewTest, TheFirstOpeningGivesOneItemOnceAndLaterOpeningsShowTheStrip) {
    // Takes back the mark the fixture's constructor set, so that this opening counts as the first
    // and brings the gift.
    VelmUtil::removeValueFromUserDefault(
        VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 8), VelmUtil::KIND_INTEGER);
    std::vector<std::string> opened;
    // Replaces the system browser with a list, so the test can see which addresses leave the strip
    // without opening them.
    engine::Application::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    shop = sandbox.openShop();
    EXPECT_EQ(heard(), std::vector<std::string>{"onTutorialEvent 8"});
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    // The opening itself stores the mark, which is why the second opening below hears no tutorial
    // event and leaves the stock at 1.
    EXPECT_NE(VelmGlobalData::getTutorialState(8), 0);
    EXPECT_EQ(stockText(), "加速装置 \b※現在 1\b回分所持");
    EXPECT_EQ(shop->getChildByTag(PurchaseItemView::webStripTag), nullptr);
    harness().tap(closeButton);
    EXPECT_EQ(heard().back(), "onClosePurchaseItemView");
    EXPECT_EQ(shop->getParent(), nullptr);

    heard().clear();
    shop = sandbox.openShop();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    auto* strip = dynamic_cast<engine::WebView*>(shop->getChildByTag(PurchaseItemView::webStripTag));
    ASSERT_NE(strip, nullptr);
    // The advertisement strip: only its own page loads, every other address goes to the browser.
    EXPECT_EQ(strip->getURL(), GameSettings::getInstance().powerUpAdPageUrl);
    // Asks for a foreign address: the strip must keep its page, and the address must arrive at the
    // opener exactly once.
    strip->loadURL("https://elsewhere.example/");
    EXPECT_EQ(strip->getURL(), GameSettings::getInstance().powerUpAdPageUrl);
    EXPECT_EQ(opened, std::vector<std::string>{"https://elsewhere.example/"});
    // A purchase hides it for as long as the shop stays open.
    buyElevenPackAndWait();
    EXPECT_FALSE(strip->isVisible());
    // The opener refers to the local list above, so it is removed before that list goes out of
    // scope.
    engine::Application::setUrlOpener(nullptr);
}

TEST_F(PurchaseItemViewTest, TheShopLeavingByASceneChangeStopsReceivingResults) {
    shop = sandbox.openShop();
    // Keeps the view alive through the scene change, so the late answer is tested against an
    // object that still exists but is no longer registered.
    engine::RefPtr<PurchaseItemView> held(shop);
    harness().tap(buyElevenPack);
    // Comes before the host's 0.1 s delay is over, so the purchase is still unanswered when the
    // scene goes.
    sandbox.root->changeScene(1);
    EXPECT_EQ(sandbox.root->getPurchaseEventCallBack(), nullptr);
    EXPECT_EQ(sandbox.root->getAdMovieEventCallBack(), nullptr);
    // Steps past the moment the answer is due. The host was set to report success, so a stock of 0
    // shows that the result no longer reached the shop.
    harness().stepSeconds(ShopSandbox::answerDelay + 0.05);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
}

TEST_F(PurchaseItemViewTest, AMovieWatchedToTheEndGivesOneItemAndStartsTheCountdown) {
    shop = sandbox.openShop();
    heard().clear();
    auto* movie = static_cast<AdMovieWatchButtonView*>(shop->getChildByTag(PurchaseItemView::movieButtonTag));
    harness().tap(movieButton);
    EXPECT_EQ(heard(), std::vector<std::string>{"onStartAdMovieEvent"});
    EXPECT_FALSE(movie->isVisible());
    EXPECT_NE(shop->getChildByTag(PurchaseItemView::movieOverlayTag), nullptr);
    ASSERT_NE(sandbox.desktop->getMovieOverlay(), nullptr);

    // Read before the movie runs; the stored watch time is therefore expected at this value plus
    // the movie's one second.
    const int64_t watchedAt = harness().getClock().getWallSeconds();
    harness().stepSeconds(ShopSandbox::movieSeconds);
    // The next frame brings the host's AdWatched, which gives the item at once, and its AdClosed, which
    // ends the wait 0.01 s later, on the frame after.
    harness().step();
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_NE(shop->getChildByTag(PurchaseItemView::movieOverlayTag), nullptr);
    harness().step();
    EXPECT_EQ(shop->getChildByTag(PurchaseItemView::movieOverlayTag), nullptr);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"onStartAdMovieEvent", "onDialogMsg 14"}));
    EXPECT_TRUE(movie->isVisible());
    // The watch time, stored when the wait ended.
    EXPECT_EQ(VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_AD_MOVIE_DATE)),
              uint32_t(watchedAt + int64_t(ShopSandbox::movieSeconds)));
    harness().step();
    EXPECT_FALSE(movie->isReady());
    // The cool-down lasts 540 s, and with none of it gone the countdown reads 540 / 60 = 9
    // minutes, "09 : 00".
    EXPECT_EQ(ShopSandbox::labelText(movie->getChildByTag(CoolDownButtonView::countdownTag)), "09 : 00");
    // One movie brings two answers, watched and closed, yet the sound belongs to the grant and is
    // heard once.
    EXPECT_EQ(sandbox.audio.countPlayed(SoundFiles::PURCHASE), 1);

    // 539 of the 540 seconds have passed, so one is left: "00 : 01". The frame after setting the
    // clock is needed for the button to read the new time.
    harness().getClock().setWallSeconds(watchedAt + int64_t(ShopSandbox::movieSeconds) + 539);
    harness().step();
    EXPECT_EQ(ShopSandbox::labelText(movie->getChildByTag(CoolDownButtonView::countdownTag)), "00 : 01");
    // At exactly 540 s the wait is over: the limit itself already counts as ready, and the
    // countdown is hidden rather than left at zero.
    harness().getClock().setWallSeconds(watchedAt + int64_t(ShopSandbox::movieSeconds) + 540);
    harness().step();
    EXPECT_TRUE(movie->isReady());
    EXPECT_FALSE(movie->getChildByTag(CoolDownButtonView::countdownTag)->isVisible());
}

TEST_F(PurchaseItemViewTest, AClockSetBackGivesNoSecondMovieInsideTheCoolDown) {
    shop = sandbox.openShop();
    harness().tap(movieButton);
    harness().stepSeconds(ShopSandbox::movieSeconds);
    harness().step();
    harness().step();
    ASSERT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    heard().clear();

    // Unlike in the test before, this is read after the movie has ended, so it lies at the watch
    // time or just after it.
    const int64_t watchedAt = harness().getClock().getWallSeconds();
    // Puts the clock before the stored watch time, and the frame lets the button notice. The wait
    // then runs afresh from the earlier time: watched at 1000 and set back to 990, it ends at 990
    // + 540 = 1530.
    harness().getClock().setWallSeconds(watchedAt - 10);
    harness().step();
    harness().tap(movieButton);
    // Long enough for a whole movie to have run, so an accepted press would show up as an event
    // and a second item.
    harness().stepSeconds(ShopSandbox::movieSeconds + 0.1);
    EXPECT_EQ(heard(), std::vector<std::string>{});
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    auto* movie = static_cast<AdMovieWatchButtonView*>(shop->getChildByTag(PurchaseItemView::movieButtonTag));
    EXPECT_FALSE(movie->isReady());
    // The whole cool-down from the set-back, and no more.
    harness().getClock().setWallSeconds(watchedAt - 10 + 540);
    harness().step();
    EXPECT_TRUE(movie->isReady());
}

TEST_F(PurchaseItemViewTest, AMovieWithoutARewardGivesItsMessageAndLeavesTheButtonReady) {
    // Each case lists the host's answers in order and the messages they lead to. A skip followed
    // by a close gives the skip message alone, while "none to show" gives a message for each of
    // its two answers.
    const struct {
        const char* name;
        std::vector<std::string> answers;
        std::vector<std::string> heard;
    } cases[] = {
        {"skipped", {"AdMovie_AdSkipped", "AdMovie_AdClosed"}, {"onDialogMsg 13"}},
        {"closed early", {"AdMovie_AdClosed"}, {"onDialogMsg 12"}},
        {"failed", {"AdMovie_AdFailed"}, {"onDialogMsg 12"}},
        {"none to show", {"AdMovie_AdCannotShow", "AdMovie_AdFailed"}, {"onDialogMsg 11", "onDialogMsg 12"}},
        // Only a running movie rewards, and only once: strays and repeats change nothing.
        {"reward twice", {"AdMovie_AdWatched", "AdMovie_AdWatched", "AdMovie_AdClosed"}, {"onDialogMsg 14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved watch time and stock are removed so that a case starts with a ready button and
        // no items, whatever the order of the table.
        VelmUtil::removeValueFromUserDefault(SavedKeyTable::getText(SavedKey::LAST_AD_MOVIE_DATE),
                                             VelmUtil::KIND_TEXT);
        VelmUtil::removeValueFromUserDefault(SavedKeyTable::getText(SavedKey::BOOST_ITEM),
                                             VelmUtil::KIND_INTEGER);
        // The host is left out: the answers come straight from the test.
        HostActivity::setJavaActivity(nullptr);
        shop = sandbox.openShop();
        // Starts the wait directly with the event the movie button sends, so no tap and no running
        // movie are needed.
        shop->eventFromView(ViewEvents::START_AD_MOVIE_EVENT, nullptr);
        heard().clear();
        for (const std::string& answer : c.answers)
            sandbox.answer(answer);
        harness().step(2);
        EXPECT_EQ(heard(), c.heard);
        // Derived from the expected messages: ending on 14 means a reward. A new case needs at
        // least one message, because back() must not be called on an empty list.
        bool rewarded = c.heard.back() == "onDialogMsg 14";
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), rewarded ? 1 : 0);
        EXPECT_EQ(shop->getChildByTag(PurchaseItemView::movieOverlayTag), nullptr);
        auto* movie =
            static_cast<AdMovieWatchButtonView*>(shop->getChildByTag(PurchaseItemView::movieButtonTag));
        EXPECT_TRUE(movie->isVisible());
        // The cool-down starts with a reward alone; after a skip, a close or a failure the player
        // can try again at once.
        EXPECT_EQ(movie->isReady(), !rewarded);
        // A late reward after the movie ended gives nothing.
        sandbox.answer("AdMovie_AdWatched");
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), rewarded ? 1 : 0);
        shop->removeFromParent();
    }
}

TEST_F(PurchaseItemViewTest, AShareReportedByTheHostGivesOneItemOnTheNextFrame) {
    shop = sandbox.openShop();
    heard().clear();
    auto* share = static_cast<CoolDownButtonView*>(shop->getChildByTag(PurchaseItemView::shareButtonTag));
    EXPECT_TRUE(share->isReady());
    // The desktop host counts the message as posted after its answer delay and raises the flag.
    harness().tap({245, 145});
    // The tap itself grants nothing; the item comes when the host has raised the saved flag after
    // its delay and a following frame has found it.
    harness().stepSeconds(ShopSandbox::answerDelay + 0.05);
    ASSERT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_EQ(sandbox.root->journal, std::vector<std::string>{"event onShareBoostDone"});

    // Once the cool-down is over, the next flag the host raises is granted on the very next frame.
    const int64_t grantedAt = harness().getClock().getWallSeconds() + 900;
    // Moves the clock 900 s on, the full length of the share cool-down, so the grant above no
    // longer blocks another one.
    harness().getClock().setWallSeconds(grantedAt);
    harness().step();
    EXPECT_TRUE(share->isReady());
    // Raises the flag in the store as the host would. The stock is still 1 right after it, because
    // the flag is read when a frame runs and not when it is written.
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    harness().step();
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 2);
    // The grant lowers the flag again. Left raised, it would be found on later frames too; the
    // five frames stepped below show that one flag gives one item.
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE)), 0);
    EXPECT_EQ(ShopSandbox::labelText(share->getChildByTag(CoolDownButtonView::countdownTag)), "15 : 00");
    EXPECT_EQ(stockText(), "加速装置 \b※現在 2\b回分所持");
    harness().step(5);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 2);

    // 899 of 900 seconds are gone, leaving "00 : 01"; one second later the button is ready.
    harness().getClock().setWallSeconds(grantedAt + 899);
    harness().step();
    EXPECT_EQ(ShopSandbox::labelText(share->getChildByTag(CoolDownButtonView::countdownTag)), "00 : 01");
    harness().getClock().setWallSeconds(grantedAt + 900);
    harness().step();
    EXPECT_TRUE(share->isReady());
}

// The web page's host has no store: the packs say so, a press is answered as unavailable with the
// game's own message, and nothing is given. Its share goes to the page's sheet and counts only once the
// sheet says it went out.
class WebShopTest : public PurchaseItemViewTest {
protected:
    WebShopTest() : PurchaseItemViewTest(ShopSandbox::Host::WEB) {}
};

TEST_F(WebShopTest, PacksSayTheyCannotBeBoughtAndAPressIsAnsweredAsUnavailable) {
    shop = sandbox.openShop();
    std::vector<std::string> prices;
    // Counts the labels that carry the web host's unavailable text; three of them means that no
    // pack shows a price.
    for (engine::Node* child : shop->getChildren())
        if (ShopSandbox::labelText(child) == WebHostActivity::unavailablePrice)
            prices.push_back(ShopSandbox::labelText(child));
    EXPECT_EQ(prices.size(), 3u);
    heard().clear();

    harness().tap(buyElevenPack);
    // The refusal also comes after the answer delay, so the overlay and the pending count are
    // checked once it has arrived.
    harness().stepSeconds(ShopSandbox::answerDelay + 0.05);
    EXPECT_EQ(heard(), std::vector<std::string>{"onDialogMsg " +
                                                std::to_string(TutorialIds::PURCHASE_UNAVAILABLE_MESSAGE)});
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
    EXPECT_EQ(shop->getChildByTag(PurchaseItemView::purchaseOverlayTag), nullptr);
    EXPECT_EQ(shop->getPendingPurchaseCount(), 0);
}

TEST_F(WebShopTest, AShareGoesToThePagesSheetAndGivesAnItemOnlyOnceItWentOut) {
    shop = sandbox.openShop();
    // The refused share comes first because it starts no cool-down; after a granted one the second
    // press would not reach the sheet.
    for (bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "sent" : "not sent");
        harness().tap({245, 145});
        // The sheet's answer function is called through front() below, so the test must stop if
        // the press did not reach the sheet.
        ASSERT_EQ(sandbox.shareAnswers.size(), 1u);
        EXPECT_NE(sandbox.shares.front().find("#オルヴァンタ"), std::string::npos) << sandbox.shares.front();
        harness().step(3);
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0) << "nothing before the sheet answers";

        // Plays the sheet's reply by calling the function the host handed over, true when the
        // message went out.
        sandbox.shareAnswers.front()(sent);
        sandbox.shares.clear();
        // Emptied so that the next round again expects exactly one request and front() is the new
        // one.
        sandbox.shareAnswers.clear();
        harness().step();
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), sent ? 1 : 0);
    }
}

// Pressing starts no cool-down: every press before the host reports opens the share sheet again, and the
// whole burst earns one item, since a report within the cool-down of the last grant earns nothing.
TEST_F(PurchaseItemViewTest, EverySharePressBeforeTheReportAsksAgainAndTheBurstGivesOneItem) {
    int asks = 0;
    // On the desktop host a share request writes to the clipboard, so the replaced writer counts
    // the requests. It refers to a local counter, which is why the previous writer is put back at
    // the end.
    Clipboard::Writer previous = Clipboard::setWriter([&](const std::string&) { ++asks; });
    shop = sandbox.openShop();
    auto* share = static_cast<CoolDownButtonView*>(shop->getChildByTag(PurchaseItemView::shareButtonTag));
    for (int press = 0; press < 10; ++press)
        harness().tap({245, 145});
    EXPECT_EQ(asks, 10);
    EXPECT_TRUE(share->isReady());
    harness().stepSeconds(ShopSandbox::answerDelay + 0.05);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_FALSE(share->isReady());
    // Gives further frames a chance to grant again; the stock has to stay at 1 although ten
    // requests were made.
    harness().step(5);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    // Waiting, a press asks nothing.
    harness().tap({245, 145});
    EXPECT_EQ(asks, 10);
    Clipboard::setWriter(previous);
}

class PurchaseWithoutHostMethodTest : public PurchaseItemViewTest {
protected:
    // This host is present but refuses its requests by returning false, so a purchase fails during
    // the call instead of after a delay.
    PurchaseWithoutHostMethodTest() : PurchaseItemViewTest(ShopSandbox::Host::WITHOUT_METHODS) {}
};

TEST_F(PurchaseWithoutHostMethodTest, NoOverlayIsLeftBehindAndALateResultStillGrants) {
    shop = sandbox.openShop();
    heard().clear();
    harness().tap(buyElevenPack);
    // Checked right after the tap, without waiting: the refusal must already have removed the
    // overlay, or it would stay, since no host answer is coming.
    EXPECT_EQ(shop->getChildByTag(PurchaseItemView::purchaseOverlayTag), nullptr);
    EXPECT_EQ(heard(), std::vector<std::string>{"onDialogMsg 15"});
    // A refused request keeps its pending count, unlike a failure reported by the host, so a
    // success that still arrives adds the 11 items of the pressed pack.
    sandbox.answer("InAppPurchase_PurchaseSuccess");
    harness().step(2);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 11);
    // The shop still answers its buttons.
    harness().tap(closeButton);
    EXPECT_EQ(shop->getParent(), nullptr);
}

} // namespace
