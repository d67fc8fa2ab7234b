/*
 * Answers questions about counters, flags, stages and master rows, from the saved store or from
 * tables held in the one instance. The first sharedManager() call creates that instance and runs
 * setUp(), which takes the screen values, settles a pending share, and then loads the masters.
 * Counters and flags are read from the store at each call, so a change made elsewhere under the
 * same key is seen at once. Numbered flags share a key stem with the number appended.
 */
#include "core/VelmGlobalData.h"

#include "core/SavedKeys.h"
#include "core/ScreenLayout.h"
#include "core/VelmCallBack.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

VelmGlobalData* sharedInstance = nullptr;

constexpr const char* productMasterFile = "csv/product_master.csv";
constexpr const char* materialMasterFile = "csv/material_master.csv";
constexpr const char* stageMasterFile = "csv/stage_master.csv";
constexpr const char* routeMasterFile = "csv/route_master.csv";
constexpr const char* tutorialMasterFile = "csv/tutorial_master.csv";

constexpr const char* logTag = "VelmGlobalData";
constexpr const char* shareBoostDoneEvent = "onShareBoostDone";
// A first start behaves as if the last material appeared this long ago.
constexpr int64_t firstMaterialAge = 1200;

// Used for times, which are unsigned 32-bit values and can exceed what the integer kind holds.
void storeText(const std::string& key, const std::string& value) {
    Variant stored(value);
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_TEXT);
}

// A row too short for the column reads as 0, so callers can pass the empty row of a failed lookup.
int getColumn(const MasterRow& row, size_t column) {
    return column < row.size() ? VelmUtil::getIntFromText(row[column]) : 0;
}

// Negative ids are turned away before the search, since a first field such as "-1" would otherwise
// match.
MasterRow findRow(int id, const MasterTable& table) {
    if (id < 0)
        return MasterRow();
    return VelmUtil::getArrayFromMasteArrayById(id, table);
}

} // namespace

VelmGlobalData* VelmGlobalData::sharedManager() {
    if (!sharedInstance) {
        // Stored before set-up runs: set-up's own calls reach the instance through here.
        sharedInstance = new VelmGlobalData;
        sharedInstance->setUp();
    }
    return sharedInstance;
}

void VelmGlobalData::destroyInstance() {
    if (sharedInstance)
        sharedInstance->release();
    sharedInstance = nullptr;
}

bool VelmGlobalData::setUp() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    screenScale = ScreenLayout::getScreenScale(visible);
    // One factor serves both axes, so scaleX and scaleY are equal after set-up.
    scaleX = screenScale;
    scaleY = screenScale;
    visibleOrigin = ScreenLayout::getLayoutOrigin(visible, director->getVisibleOrigin());

    engine::Size window = director->getWinSize();
    // The part of the window outside the visible area, cut to whole units before it is halved: a
    // difference of 101.7 becomes 101 and gives an offset of 50.5.
    float cutWidth = std::trunc(window.width - visible.width);
    float cutHeight = std::trunc(window.height - visible.height);
    winOffset = engine::Vec2(cutWidth * 0.5f, cutHeight * 0.5f);

    // A share posted while the game was not running is granted at start; no root scene hears of it yet.
    pollingShareBoost();

    // Only a missing date is filled in, so a restart keeps the real one. At time 10000 a first
    // start stores "8800".
    Variant lastAppear;
    if (!VelmUtil::getValueFromUserDefault(SavedKeys::LAST_MATERIAL_APPEAR_DATE, VelmUtil::KIND_TEXT,
                                           &lastAppear))
        storeText(SavedKeys::LAST_MATERIAL_APPEAR_DATE,
                  VelmUtil::createTimeString(VelmUtil::getCurrentTime() - firstMaterialAge));

    // The keys are boost counts, and their ascending order fixes the order of the joined id text.
    // Prices from the host are matched against these ids, so they must be in place before an
    // answer is taken.
    billingItemIds = {{5, "boost_5"}, {11, "boost_11"}, {18, "boost_18"}};
    initData();
    return true;
}

// Each load replaces a whole table, so references to rows of the old one do not survive another
// call; the row lookups return copies. A file that cannot be read leaves its table empty, and
// lookups in it then give the empty row.
void VelmGlobalData::initData() {
    productTable = VelmUtil::loadSomeCSV(productMasterFile);
    materialTable = VelmUtil::loadSomeCSV(materialMasterFile);
    stageTable = VelmUtil::loadSomeCSV(stageMasterFile);
    routeTable = VelmUtil::loadSomeCSV(routeMasterFile);
    tutorialTable = VelmUtil::loadSomeCSV(tutorialMasterFile);
}

engine::Size VelmGlobalData::getWinSize() {
    return engine::Director::getInstance()->getWinSize();
}

int VelmGlobalData::getMoney() {
    return VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_MONEY);
}

void VelmGlobalData::addMoney(int delta) {
    // Added in 64 bits and then clamped, so a large gain stops at the limit instead of wrapping:
    // 2147483000 + 1000 stores 2147483647.
    VelmUtil::setIntValueUserDefault(SavedKeys::CURRENT_MONEY,
                                     int(std::clamp<int64_t>(int64_t(getMoney()) + delta, INT_MIN, INT_MAX)));
}

bool VelmGlobalData::checkIsEnoughMoney(int amount) {
    return getMoney() >= amount;
}

int VelmGlobalData::getCurrentPurchaseItemValue() {
    return VelmUtil::getIntValueUserDefault(SavedKeys::BOOST_ITEM);
}

void VelmGlobalData::addPurchaseItemValue(int delta) {
    // With 2 items left, a delta of -5 stores 0; the sum is made in 64 bits for the same reason as
    // in addMoney().
    VelmUtil::setIntValueUserDefault(
        SavedKeys::BOOST_ITEM,
        int(std::clamp<int64_t>(int64_t(getCurrentPurchaseItemValue()) + delta, 0, INT_MAX)));
}

int VelmGlobalData::checkArchive(int slot) {
    return VelmUtil::getIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::ARCHIVE, slot));
}

void VelmGlobalData::setArchive(int slot, int value) {
    VelmUtil::setIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::ARCHIVE, slot), value);
}

int VelmGlobalData::getTutorialState(int id) {
    return VelmUtil::getIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::TUTORIAL, id));
}

void VelmGlobalData::setTutorialState(int id) {
    VelmUtil::setIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::TUTORIAL, id), id);
}

bool VelmGlobalData::checkRoute(int id) {
    return VelmUtil::getIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::FOUND_ROUTE_LIST, id)) != 0;
}

void VelmGlobalData::setRoute(int id) {
    VelmUtil::setIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::FOUND_ROUTE_LIST, id), 1);
}

int VelmGlobalData::getCurrentStageId() {
    // With no route stored yet, this looks up the stage of route 0.
    return calcCurrentStageIdFromRouteId(VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID));
}

int VelmGlobalData::calcCurrentStageIdFromRouteId(int routeId) {
    for (const MasterRow& row : sharedManager()->stageTable) {
        // Rows without a column 2 must be skipped here: getColumn() would read the missing field
        // as 0, and the row would pass for a stage of route 0.
        if (row.size() > 2 && getColumn(row, 2) == routeId)
            return getColumn(row, 1);
    }
    return 0;
}

int VelmGlobalData::getGameDateYearFromRouteId(int routeId) {
    return getColumn(getRouteInfoFromId(routeId), 1);
}

std::string VelmGlobalData::createEventFileName(int id, int kind) {
    std::string name = "e";
    name += std::to_string(id);
    name += kind == 1 ? "_start.txt" : "_enter.txt";
    return name;
}

void VelmGlobalData::saveEventInfoForCrossScene(int invokeScene, int eventType, const std::string& fileName) {
    // The three values are encoded into one text under one key. That encoding leaves out a text
    // holding "@" or "==", which the names made by createEventFileName() never contain.
    VariantMap info = {{"invokeScene", Variant(invokeScene)},
                       {"eventType", Variant(eventType)},
                       {"eventFileName", Variant(fileName)}};
    VelmUtil::setValueToUserDefault(SavedKeys::PLAY_EVENT_INFO, &info, VelmUtil::KIND_MAP);
}

bool VelmGlobalData::pollingShareBoost() {
    int64_t now = VelmUtil::getCurrentTime();
    if (VelmUtil::getIntValueUserDefault(SavedKeys::IS_BOOST_DONE) == 0)
        return false;
    // Cleared before the cool-down test, so a report is used up whether or not it earns an item
    // and cannot be granted by a later poll.
    VelmUtil::setIntValueUserDefault(SavedKeys::IS_BOOST_DONE, 0);
    // Unsigned, as the share button counts it: a stored time later than now counts as long past.
    uint32_t sinceLastGrant = uint32_t(now) - VelmUtil::getTimeValueUserDefault(SavedKeys::BOOST_TIME);
    // With the last grant at 1000, a report at 1600 is 600 s later and earns nothing; one at 1900
    // is exactly 900 s later and is granted. With no grant stored, the last one counts as time 0.
    if (sinceLastGrant < shareCoolDownSeconds) {
        engine::Log::format(logTag,
                            "share reported %u s after the last grant: no second item in the cool-down",
                            sinceLastGrant);
        return false;
    }
    storeText(SavedKeys::BOOST_TIME, VelmUtil::createTimeString(now));
    addPurchaseItemValue(1);
    // The instance is tested directly instead of through sharedManager(), so a poll never creates
    // it. The scene hears of the grant after the time and the item are stored, and can read the
    // new count at once.
    if (sharedInstance && sharedInstance->rootScene)
        sharedInstance->rootScene->eventFromView(shareBoostDoneEvent, nullptr);
    return true;
}

std::map<int, std::string> VelmGlobalData::getPurchaseBillingItemInfo() {
    const std::map<int, std::string>& prices = sharedManager()->billingItemPrices;
    // The defaults stand in as a whole set: after one price has been stored, the result holds just
    // the counts the host has priced.
    if (prices.empty())
        return {{5, "120円"}, {11, "240円"}, {18, "360円"}};
    return prices;
}

std::map<int, std::string> VelmGlobalData::getPurchaseItemIds() {
    return sharedManager()->billingItemIds;
}

std::string VelmGlobalData::getPurchaseItemIdsAsString() {
    std::vector<std::string> ids;
    for (const auto& entry : sharedManager()->billingItemIds)
        ids.push_back(entry.second);
    return VelmUtil::joinArray(ids, "@");
}

void VelmGlobalData::setPurchaseBillingItemInfo(const std::string& info) {
    VelmGlobalData* data = sharedManager();
    // The entry "boost_11#x#200円" sets the price of count 11. Ids not in billingItemIds are
    // ignored, and counts not mentioned keep their earlier price.
    for (const std::string& entry : VelmUtil::splitString(info, "@")) {
        std::vector<std::string> fields = VelmUtil::splitString(entry, "#");
        // An entry that ends right after its second "#" also has just two fields, because
        // splitString() drops an empty last piece; the earlier price then stays.
        if (fields.size() < 3)
            continue;
        for (const auto& [count, productId] : data->billingItemIds) {
            if (productId == fields[0]) {
                data->billingItemPrices[count] = fields[2];
                break;
            }
        }
    }
}

MasterRow VelmGlobalData::getProductInfoFromId(int id) {
    return findRow(id, sharedManager()->productTable);
}

MasterRow VelmGlobalData::getMaterialInfoFromId(int id) {
    return findRow(id, sharedManager()->materialTable);
}

MasterRow VelmGlobalData::getRouteInfoFromId(int id) {
    return findRow(id, sharedManager()->routeTable);
}

MasterRow VelmGlobalData::getTutorialInfo(int id) {
    return findRow(id, sharedManager()->tutorialTable);
}
