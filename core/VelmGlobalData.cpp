/*
 * Serves as one meeting point for layout values, game tables, shop prices and saved counters. The
 * first sharedManager() call creates the instance and runs setUp, which works out the screen
 * values, settles a waiting share and then loads the tables, so nothing in the share step may rely
 * on table data. Table and billing lookups go through sharedManager() and can therefore trigger
 * that set-up themselves. The counter and flag calls hold nothing here; they pass straight to
 * PlayerProgress or GameStore.
 */
#include "core/VelmGlobalData.h"

#include "core/GameIds.h"
#include "core/GameStore.h"
#include "core/PlayerProgress.h"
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

constexpr const char* logTag = "VelmGlobalData";
constexpr const char* shareBoostDoneEvent = "onShareBoostDone";
// A first start behaves as if the last material appeared this long ago.
constexpr int64_t firstMaterialAge = 1200;

// A negative id gets a default-constructed row without searching the table.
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
    // The root scene registration and the host's prices live in the instance, so after this the
    // scene must register again and the prices must be supplied again.
    if (sharedInstance)
        sharedInstance->release();
    sharedInstance = nullptr;
}

bool VelmGlobalData::setUp() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    screenScale = ScreenLayout::getScreenScale(visible);
    scaleX = screenScale;
    scaleY = screenScale;
    visibleOrigin = ScreenLayout::getLayoutOrigin(visible, director->getVisibleOrigin());

    engine::Size window = director->getWinSize();
    // Whole units are cut before halving: a window 24.5 wider than the visible area gives 24, so
    // an x offset of 12, while 25 gives 12.5.
    float cutWidth = std::trunc(window.width - visible.width);
    float cutHeight = std::trunc(window.height - visible.height);
    winOffset = engine::Vec2(cutWidth * 0.5f, cutHeight * 0.5f);

    // A share posted while the game was not running is granted at start; no root scene hears of it yet.
    pollingShareBoost();

    // Seeded only when no time is stored, so a restart keeps the running material clock. At time
    // 1000000 the seed is 998800.
    if (!PlayerProgress::hasLastMaterialTime())
        PlayerProgress::setLastMaterialTime(uint32_t(VelmUtil::getCurrentTime() - firstMaterialAge));

    // These ids also decide which host prices are accepted: setPurchaseBillingItemInfo matches
    // against them.
    billingItemIds = {{5, "boost_5"}, {11, "boost_11"}, {18, "boost_18"}};
    initData();
    return true;
}

void VelmGlobalData::initData() {
    productTable = VelmUtil::loadSomeCSV(MasterFiles::PRODUCT);
    materialTable = VelmUtil::loadSomeCSV(MasterFiles::MATERIAL);
    stageTable = VelmUtil::loadSomeCSV(MasterFiles::STAGE);
    routeTable = VelmUtil::loadSomeCSV(MasterFiles::ROUTE);
    tutorialTable = VelmUtil::loadSomeCSV(MasterFiles::TUTORIAL);
    // Parsed last, from the tables just loaded, so the typed records and the raw rows describe the
    // same data.
    masters = Masters::parse(productTable, materialTable, stageTable, routeTable, tutorialTable);
}

engine::Size VelmGlobalData::getWinSize() {
    return engine::Director::getInstance()->getWinSize();
}

int VelmGlobalData::getMoney() {
    return PlayerProgress::getFuel();
}

void VelmGlobalData::addMoney(int delta) {
    PlayerProgress::addFuel(delta);
}

bool VelmGlobalData::checkIsEnoughMoney(int amount) {
    return PlayerProgress::hasFuel(amount);
}

int VelmGlobalData::getCurrentPurchaseItemValue() {
    return PlayerProgress::getBoostItems();
}

void VelmGlobalData::addPurchaseItemValue(int delta) {
    PlayerProgress::addBoostItems(delta);
}

int VelmGlobalData::checkArchive(int slot) {
    // The braces build a SavedSlot, so slot 1 reads the ARCHIVE stem followed by "1", the same key
    // setArchive writes.
    return GameStore::getInt({SavedKey::ARCHIVE, slot});
}

void VelmGlobalData::setArchive(int slot, int value) {
    GameStore::setInt({SavedKey::ARCHIVE, slot}, value);
}

int VelmGlobalData::getTutorialState(int id) {
    return PlayerProgress::getTutorialState(id);
}

void VelmGlobalData::setTutorialState(int id) {
    PlayerProgress::markTutorialDone(id);
}

bool VelmGlobalData::checkRoute(int id) {
    return PlayerProgress::isRouteFound(id);
}

void VelmGlobalData::setRoute(int id) {
    PlayerProgress::markRouteFound(id);
}

int VelmGlobalData::getCurrentStageId() {
    // Worked out from the saved route on each call, so a route change shows at once.
    return calcCurrentStageIdFromRouteId(PlayerProgress::getRouteId());
}

int VelmGlobalData::calcCurrentStageIdFromRouteId(int routeId) {
    return sharedManager()->masters.getStageId(routeId);
}

int VelmGlobalData::getGameDateYearFromRouteId(int routeId) {
    return sharedManager()->masters.getRoute(routeId).year;
}

std::string VelmGlobalData::createEventFileName(int id, int kind) {
    std::string name = "e";
    name += std::to_string(id);
    name += kind == EventTypes::START ? "_start.txt" : "_enter.txt";
    return name;
}

void VelmGlobalData::saveEventInfoForCrossScene(int invokeScene, int eventType, const std::string& fileName) {
    PlayerProgress::queueEvent({invokeScene, eventType, fileName});
}

bool VelmGlobalData::pollingShareBoost() {
    uint32_t now = VelmUtil::getCurrentTime32();
    if (!PlayerProgress::isShareReported())
        return false;
    uint32_t sinceLastGrant = now - PlayerProgress::getLastShareGrantTime(now);
    // The limit itself counts as enough: with the last grant at 1000, a report at 1899 is refused
    // and one at 1900 is granted.
    bool grant = sinceLastGrant >= shareCoolDownSeconds;
    // Runs for a refusal as well, and before the root scene is told of a grant.
    PlayerProgress::settleShareReport(grant, now);
    if (!grant) {
        engine::Log::format(logTag,
                            "share reported %u s after the last grant: no second item in the cool-down",
                            sinceLastGrant);
        return false;
    }
    // Tests the pointer directly because a poll may run with no instance or, during setUp, with no
    // scene registered. The grant still stands and true is returned; only the notice is skipped.
    if (sharedInstance && sharedInstance->rootScene)
        sharedInstance->rootScene->eventFromView(shareBoostDoneEvent, nullptr);
    return true;
}

std::map<int, std::string> VelmGlobalData::getPurchaseBillingItemInfo() {
    const std::map<int, std::string>& prices = sharedManager()->billingItemPrices;
    // The defaults apply only while no price at all is held. Once the host has priced just
    // boost_5, the result holds count 5 alone.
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
    for (const std::string& entry : VelmUtil::splitString(info, "@")) {
        std::vector<std::string> fields = VelmUtil::splitString(entry, "#");
        // The price is the third field, so a shorter entry is skipped and the rest are still read.
        if (fields.size() < 3)
            continue;
        // Looks up the count by product id: "boost_11#x#250" sets the price for 11 to "250". An
        // unknown id changes nothing, a repeated one keeps the last price, and counts not
        // mentioned keep their earlier price.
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
