/*
 * Checks the game's global state, VelmGlobalData, through the values it keeps in the settings
 * store and the master tables it loads. Most tests put a raw value into the store, call a static
 * method, and read back both the method's answer and the stored value, since the two can differ.
 * The first call to sharedManager performs the set-up, which reads the clock, the store and the
 * master files, so a test that depends on the set-up prepares these beforehand. The fixture
 * supplies a fixed wall time and a folder of small test masters.
 */
#include "CoreSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/VelmCallBack.h"
#include "core/VelmUtil.h"
#include "support/Harness.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using PriceMap = std::map<int, std::string>;

// Expected times are worked out from this number of seconds: 1767225690, for instance, is 90
// seconds later.
constexpr int64_t startTime = 1767225600;

// Stands in for the root scene: keeps every event it hears.
class EventRecorder : public VelmCallBack {
public:
    // The name is copied into a string, but the parameter is kept as a bare pointer and must not
    // be followed after the call.
    void eventFromView(const char* eventName, void* param) override {
        events.push_back(eventName);
        params.push_back(param);
    }
    std::vector<std::string> events;
    std::vector<void*> params;
};

class GlobalDataTest : public ::testing::Test {
protected:
    GlobalDataTest() {
        // The time and the resource root are set before a test body runs, and so before its first
        // sharedManager call, whose set-up uses both.
        harness.getClock().setWallSeconds(startTime);
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/core/masters");
    }

    void storeInteger(const std::string& key, int value) { sandbox.getStore()->setIntegerForKey(key, value); }
    // The unusual default of -100 tells a missing key from a stored 0.
    int readInteger(const std::string& key) { return sandbox.getStore()->getIntegerForKey(key, -100); }
    // The marker text tells a missing key from one that holds an empty string.
    std::string readText(const std::string& key) {
        return sandbox.getStore()->getStringForKey(key, "<missing>");
    }

    CoreSandbox sandbox;
    testing_support::Harness harness{{1080, 1920}};
};

TEST(GlobalDataScreenTest, ScreenValuesComeFromTheVisiblePartOfTheDesign) {
    const struct {
        engine::Size frame;
        float screenScale;
        engine::Vec2 origin;
        engine::Vec2 winOffset;
    } cases[] = {
        {{1080, 1920}, 0.84375f, {25, 0}, {25, 0}},
        // 426.67 units of height are visible: the layout's 480 are shrunk into them and centred between
        // two side bands of 17.78; the cut of 53.33 is truncated to 53 before halving.
        {{768, 1024}, 0.8888889f, {17.777779f, 26.666666f}, {0, 26.5f}},
        {{640, 1136}, 0.8450704f, {24.788733f, 0}, {24.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        // A new sandbox and harness for each frame size, so that the set-up runs again and no
        // values are carried over from the previous frame.
        CoreSandbox sandbox;
        testing_support::Harness harness(c.frame);
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/core/masters");
        VelmGlobalData* data = VelmGlobalData::sharedManager();
        EXPECT_FLOAT_EQ(data->getScreenScale(), c.screenScale);
        EXPECT_FLOAT_EQ(data->getScaleX(), c.screenScale);
        EXPECT_FLOAT_EQ(data->getScaleY(), c.screenScale);
        EXPECT_NEAR(data->getVisibleOrigin().x, c.origin.x, 1e-4);
        EXPECT_NEAR(data->getVisibleOrigin().y, c.origin.y, 1e-4);
        EXPECT_FLOAT_EQ(data->getWinOffset().x, c.winOffset.x);
        EXPECT_FLOAT_EQ(data->getWinOffset().y, c.winOffset.y);
        EXPECT_EQ(VelmGlobalData::getWinSize(), engine::Size(320, 480));
    }
}

TEST_F(GlobalDataTest, SetUpGrantsAPendingShareStampsTheMaterialClockAndLoadsTheMasters) {
    // Stored before sharedManager is first called, because it is the set-up that has to find the
    // pending share.
    storeInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
    VelmGlobalData* data = VelmGlobalData::sharedManager();

    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_EQ(readInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE)), 0);
    EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::BOOST_TIME)), "1767225600");
    // With no stored value the material clock is stamped 1200 seconds before the present:
    // 1767225600 - 1200 = 1767224400. The share time above is stamped with the present itself.
    EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE)), "1767224400");
    EXPECT_EQ(data->getProductTable().size(), 4u);
    EXPECT_EQ(data->getMaterialTable().size(), 2u);
    EXPECT_EQ(data->getStageTable().size(), 5u);
    EXPECT_EQ(data->getRouteTable().size(), 3u);
    EXPECT_EQ(data->getTutorialTable().size(), 2u);
    EXPECT_EQ(VelmGlobalData::getPurchaseItemIdsAsString(), "boost_5@boost_11@boost_18");
}

TEST_F(GlobalDataTest, SetUpKeepsAStoredMaterialClock) {
    // An old time is stored ahead of the set-up; had the set-up stamped the clock again, the value
    // would be close to startTime.
    sandbox.getStore()->setStringForKey(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE),
                                        "1700000000");
    VelmGlobalData::sharedManager();
    EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE)), "1700000000");
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
}

// Starts with two items and polls three times. The first poll finds no report, the second grants
// an item and clears the flag, and the third finds nothing again, so the count ends at 3 and the
// scene hears a single event.
TEST_F(GlobalDataTest, PollingShareBoostGrantsOneItemPerPostedShare) {
    EventRecorder rootScene;
    VelmGlobalData::sharedManager()->setRootScene(&rootScene);
    storeInteger(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 2);
    EXPECT_FALSE(VelmGlobalData::pollingShareBoost());

    storeInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
    harness.getClock().setWallSeconds(startTime + 90);
    EXPECT_TRUE(VelmGlobalData::pollingShareBoost());
    EXPECT_FALSE(VelmGlobalData::pollingShareBoost());

    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 3);
    EXPECT_EQ(readInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE)), 0);
    EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::BOOST_TIME)), "1767225690");
    EXPECT_EQ(rootScene.events, std::vector<std::string>{"onShareBoostDone"});
    EXPECT_EQ(rootScene.params, std::vector<void*>{nullptr});
    // The recorder is a local of this test, so the manager must let go of its address before the
    // test returns.
    VelmGlobalData::sharedManager()->setRootScene(nullptr);
}

// A report that comes within the cool-down of the last grant (the answer to a second ask of a burst) is
// cleared and earns nothing; one that comes after it earns its item. A clock set back since the grant
// counts the cool-down from the set-back.
TEST_F(GlobalDataTest, PollingShareBoostGrantsOneItemPerCoolDown) {
    // The first grant always falls at startTime. A second report one second before the cool-down
    // ends is refused, and one exactly at its end is granted. With the clock set back by 60
    // seconds the report is refused too, but the stored grant time moves back to startTime - 60.
    const struct {
        const char* name;
        int64_t secondReportAfter;
        bool granted;
        // The stored grant time afterwards, from the first grant.
        int64_t grantTimeAfter;
    } cases[] = {
        {"a second later", 1, false, 0},
        {"a second before the cool-down ends", VelmGlobalData::shareCoolDownSeconds - 1, false, 0},
        {"when the cool-down ends", VelmGlobalData::shareCoolDownSeconds, true,
         VelmGlobalData::shareCoolDownSeconds},
        {"after the clock was set back", -60, false, -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.getClock().setWallSeconds(startTime);
        // The grant time left by the previous case would hold back this case's first grant, so it
        // is removed.
        sandbox.getStore()->deleteValueForKey(SavedKeyTable::getText(SavedKey::BOOST_TIME));
        storeInteger(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 0);
        storeInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
        ASSERT_TRUE(VelmGlobalData::pollingShareBoost());

        harness.getClock().setWallSeconds(startTime + c.secondReportAfter);
        storeInteger(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), 1);
        EXPECT_EQ(VelmGlobalData::pollingShareBoost(), c.granted);
        EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), c.granted ? 2 : 1);
        // The default of -1 makes sure the flag was really stored as 0 and not just deleted. A
        // refused report must be cleared as well.
        EXPECT_EQ(sandbox.getStore()->getIntegerForKey(SavedKeyTable::getText(SavedKey::IS_BOOST_DONE), -1),
                  0);
        EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::BOOST_TIME)),
                  std::to_string(startTime + c.grantTimeAfter));
    }
}

// Money may go below zero in the store: 5 - 10 leaves -5, while getMoney reports 0 and a price of
// 0 still counts as affordable. Purchase items are different, as 1 - 3 is stored as 0. At the
// upper end both stop at INT_MAX, where a plain addition would overflow.
TEST_F(GlobalDataTest, CountersKeepTheirBoundsAndNeverOverflow) {
    storeInteger(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 5);
    VelmGlobalData::addMoney(-10);
    EXPECT_EQ(readInteger(SavedKeyTable::getText(SavedKey::CURRENT_MONEY)), -5);
    EXPECT_EQ(VelmGlobalData::getMoney(), 0);
    EXPECT_TRUE(VelmGlobalData::checkIsEnoughMoney(0));
    EXPECT_FALSE(VelmGlobalData::checkIsEnoughMoney(1));

    storeInteger(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), INT_MAX - 1);
    VelmGlobalData::addMoney(10);
    EXPECT_EQ(VelmGlobalData::getMoney(), INT_MAX);

    storeInteger(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 1);
    VelmGlobalData::addPurchaseItemValue(-3);
    EXPECT_EQ(readInteger(SavedKeyTable::getText(SavedKey::BOOST_ITEM)), 0);
    VelmGlobalData::addPurchaseItemValue(INT_MAX);
    VelmGlobalData::addPurchaseItemValue(INT_MAX);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), INT_MAX);
}

// A tutorial's stored value is its own number, so tutorial 4 holds 4. A route is stored as 1, and
// an archive holds the second argument under a key made from the first.
TEST_F(GlobalDataTest, FlagsLiveUnderTheirIndexedKeys) {
    VelmGlobalData::setTutorialState(4);
    VelmGlobalData::setTutorialState(0);
    VelmGlobalData::setRoute(7);
    VelmGlobalData::setArchive(1, 3);

    EXPECT_EQ(readInteger("SAVED_KEY_TUTORIAL4"), 4);
    EXPECT_EQ(VelmGlobalData::getTutorialState(0), 0);
    EXPECT_EQ(readInteger("SAVED_KEY_FOUND_ROUTE_LIST7"), 1);
    EXPECT_TRUE(VelmGlobalData::checkRoute(7));
    EXPECT_FALSE(VelmGlobalData::checkRoute(8));
    EXPECT_EQ(readInteger("SAVED_KEY_ARCHIVE1"), 3);
    EXPECT_EQ(VelmGlobalData::checkArchive(2), 0);
}

// An id without a route row gives 0 for both the stage and the year. Route 0 is a real route and
// gives stage 1.
TEST_F(GlobalDataTest, StageAndYearComeFromTheRouteMasters) {
    EXPECT_EQ(VelmGlobalData::calcCurrentStageIdFromRouteId(3), 4);
    EXPECT_EQ(VelmGlobalData::calcCurrentStageIdFromRouteId(0), 1);
    EXPECT_EQ(VelmGlobalData::calcCurrentStageIdFromRouteId(99), 0);
    storeInteger(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 3);
    EXPECT_EQ(VelmGlobalData::getCurrentStageId(), 4);

    EXPECT_EQ(VelmGlobalData::getGameDateYearFromRouteId(3), 2012);
    EXPECT_EQ(VelmGlobalData::getGameDateYearFromRouteId(99), 0);
    EXPECT_EQ(VelmGlobalData::getGameDateYearFromRouteId(-1), 0);
}

TEST_F(GlobalDataTest, LookupsTakeTheFirstRowAndRefuseNegativeIds) {
    const MasterTable& products = VelmGlobalData::sharedManager()->getProductTable();
    // The plain lookup does find a nine-column row for -1 in the test masters. The empty answers
    // below therefore come from the refusal of negative ids and not from a missing row.
    ASSERT_EQ(VelmUtil::getArrayFromMasteArrayById(-1, products).size(), 9u);
    EXPECT_TRUE(VelmGlobalData::getProductInfoFromId(-1).empty());
    EXPECT_TRUE(VelmGlobalData::getRouteInfoFromId(-1).empty());

    MasterRow duplicate = VelmGlobalData::getProductInfoFromId(2);
    ASSERT_EQ(duplicate.size(), 9u);
    EXPECT_EQ(duplicate[1], "うちわ");
    // The at calls throw on a short or empty row, so a failed lookup ends the test instead of
    // reading past the row.
    EXPECT_EQ(VelmGlobalData::getMaterialInfoFromId(2).at(1), "ときめき");
    EXPECT_EQ(VelmGlobalData::getTutorialInfo(1).at(3), "ようこそ+オルヴァンタへ");
    EXPECT_EQ(VelmGlobalData::getRouteInfoFromId(0).at(3), "始まりの世界線");
    EXPECT_TRUE(VelmGlobalData::getMaterialInfoFromId(9).empty());
}

// The first answer replaces the prices from the start, leaving item 5 alone. Later answers are
// merged into what is there, so the order of the cases matters.
TEST_F(GlobalDataTest, BillingPricesFollowTheHostsAnswer) {
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo(),
              (PriceMap{{5, "120円"}, {11, "240円"}, {18, "360円"}}));

    VelmGlobalData::setPurchaseBillingItemInfo("boost_5#x#100円");
    EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo(), (PriceMap{{5, "100円"}}));

    // Entries are separated by "@" and their fields by "#", with the price third. The unknown item
    // 99 is ignored. Entries with too few fields, a prefix in capitals or a leading space change
    // nothing, and neither does an empty answer.
    const struct {
        const char* info;
        PriceMap prices;
    } answers[] = {
        {"boost_11#x#250円@boost_99#y#1円", {{5, "100円"}, {11, "250円"}}},
        {"boost_5#a#¥120@boost_18#b#¥360", {{5, "¥120"}, {11, "250円"}, {18, "¥360"}}},
        {"boost_18#only-two@boost_11@BOOST_5#a#9@ boost_5#a#9", {{5, "¥120"}, {11, "250円"}, {18, "¥360"}}},
        {"", {{5, "¥120"}, {11, "250円"}, {18, "¥360"}}},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.info);
        VelmGlobalData::setPurchaseBillingItemInfo(answer.info);
        EXPECT_EQ(VelmGlobalData::getPurchaseBillingItemInfo(), answer.prices);
    }
}

// Kind 1 alone gives a start event; 0, 2 and 9 all give an enter event. A negative id keeps its
// sign in the name.
TEST(EventFileNameTest, StartEventsForKindOneEnterEventsOtherwise) {
    const struct {
        int id;
        int kind;
        const char* name;
    } cases[] = {{7, 1, "e7_start.txt"}, {7, 2, "e7_enter.txt"},   {7, 0, "e7_enter.txt"},
                 {0, 2, "e0_enter.txt"}, {60, 1, "e60_start.txt"}, {-3, 9, "e-3_enter.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(VelmGlobalData::createEventFileName(c.id, c.kind), c.name) << c.id << ", " << c.kind;
}

// The first argument ends up as invokeScene and the second as eventType. Only the values of the
// second call may remain, since the whole text is replaced.
TEST_F(GlobalDataTest, CrossSceneEventReplacesTheStoredMap) {
    VelmGlobalData::saveEventInfoForCrossScene(2, 5, "e3_start.txt");
    VelmGlobalData::saveEventInfoForCrossScene(1, 2, "e0_enter.txt");
    EXPECT_EQ(readText(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO)),
              "eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@");
}

} // namespace
