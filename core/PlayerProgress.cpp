/*
 * Turns the player's actions into reads and writes of the settings store, with no state of its
 * own, so what one call stores is what the next one reads. Operations that spend fuel compare the
 * balance first and return before a store group opens, so a refusal writes nothing. Putting a
 * product feeds experience and divergence. A route-end warp then reads the divergence to pick the
 * destination, queues that destination's event and resets the progress, in that order. The clock
 * readers repair a start time later than now and store the repaired value before returning.
 */
#include "core/PlayerProgress.h"

#include "core/GameIds.h"
#include "core/GameStore.h"
#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int amplifierSlot = 1;

// Callers add in int64_t and narrow here, so INT_MAX + 5 becomes INT_MAX instead of overflowing.
// The bounds themselves must fit an int, with low no greater than high, as std::clamp requires.
int clampToInt(int64_t value, int64_t low = INT_MIN, int64_t high = INT_MAX) {
    return int(std::clamp<int64_t>(value, low, high));
}

// Leaves the route id alone. The divergence it clears is what picks a route end's destination, so
// it must run after that choice.
void resetRouteProgress() {
    GameStore::setInt(SavedKey::CURRENT_DIVERGENCE, 0);
    for (int slot = 1; slot <= PlayerLimits::LAST_STAGE_SLOTS; ++slot)
        GameStore::remove({SavedKey::LAST_STAGE_PRODUCT_FLAG, slot});
    GameStore::setInt(SavedKey::CURRENT_EXP, 0);
}

// Opens no group itself: startWarp holds one around it. The departure route and the divergence are
// read before setRouteId replaces the route, and the departure is kept so that
// getRouteBeforeEnding can lead back from an ending.
void storeRouteEndDestination() {
    const int routeId = PlayerProgress::getRouteId();
    const int destination = Masters::shared().findDestination(routeId, PlayerProgress::getDivergence());
    // Endings are told from routes by id alone: ids from FIRST_ENDING upwards are endings. The
    // event file name below is made with the ROUTE type for both.
    const int eventType = destination >= RouteIds::FIRST_ENDING ? EventTypes::ENDING : EventTypes::ROUTE;
    GameStore::setInt(SavedKey::WARP_DEPARTURE_ROUTE_ID, routeId);
    PlayerProgress::setRouteId(destination);
    PlayerProgress::markRouteFound(destination);
    PlayerProgress::queueEvent({SceneIds::MAIN_GAME, eventType,
                                VelmGlobalData::createEventFileName(destination, EventTypes::ROUTE)});
}

// A cool-down's start as seen at now. One later than now was stored before the clock went back: it counts
// as now, and is stored so, so that the cool-down runs its whole length from here and no longer.
uint32_t readCoolDownStart(SavedKey key, uint32_t now) {
    // With 5000 stored and now at 4000, this stores and returns 4000, so a cool-down of 600 ends
    // at 4600 and not at 5600.
    const uint32_t start = GameStore::getTime(key);
    if (start <= now)
        return start;
    GameStore::setTime(key, now);
    return now;
}

} // namespace

// ---- fuel and boost items ----

int PlayerProgress::getFuel() {
    return GameStore::getInt(SavedKey::CURRENT_MONEY);
}

void PlayerProgress::addFuel(int delta) {
    // The sum is made in 64 bits and clamped to the int range only, so a delta larger than the
    // balance leaves it negative.
    GameStore::setInt(SavedKey::CURRENT_MONEY, clampToInt(int64_t(getFuel()) + delta));
}

bool PlayerProgress::hasFuel(int amount) {
    return getFuel() >= amount;
}

int PlayerProgress::getBoostItems() {
    return GameStore::getInt(SavedKey::BOOST_ITEM);
}

void PlayerProgress::addBoostItems(int delta) {
    // The low bound of 0 absorbs an excess: taking 3 from 2 items stores 0.
    GameStore::setInt(SavedKey::BOOST_ITEM, clampToInt(int64_t(getBoostItems()) + delta, 0));
}

// ---- the route and its progress ----

int PlayerProgress::getRouteId() {
    return GameStore::getInt(SavedKey::CURRENT_ROUTE_ID);
}

void PlayerProgress::setRouteId(int routeId) {
    GameStore::setInt(SavedKey::CURRENT_ROUTE_ID, routeId);
}

int PlayerProgress::getExperience() {
    return GameStore::getInt(SavedKey::CURRENT_EXP);
}

bool PlayerProgress::isExperienceFull() {
    return getExperience() >= PlayerLimits::MAX_EXP;
}

int PlayerProgress::getDivergence() {
    return GameStore::getInt(SavedKey::CURRENT_DIVERGENCE);
}

bool PlayerProgress::isRouteFound(int routeId) {
    return GameStore::isSet({SavedKey::FOUND_ROUTE_LIST, routeId});
}

void PlayerProgress::markRouteFound(int routeId) {
    GameStore::setInt({SavedKey::FOUND_ROUTE_LIST, routeId}, 1);
}

bool PlayerProgress::isLastStageSlotPut(int slot) {
    return GameStore::isSet({SavedKey::LAST_STAGE_PRODUCT_FLAG, slot});
}

// The slot is judged before the fuel, so a product without a slot, or one whose slot is filled,
// reads as INVALID even when the fuel is short too. Writes nothing; put does the spending.
PlayerProgress::LastStagePut PlayerProgress::checkLastStagePut(const Product& product) {
    if (product.lastStageSlot == 0 || isLastStageSlotPut(product.lastStageSlot))
        return LastStagePut::INVALID;
    return hasFuel(product.getPutCost(true)) ? LastStagePut::CAN_PUT : LastStagePut::SHORT_OF_FUEL;
}

// Sums in 64 bits, so a stored value at the top of the range cannot overflow before the cap.
void PlayerProgress::addExperience() {
    GameStore::setInt(SavedKey::CURRENT_EXP,
                      clampToInt(int64_t(getExperience()) + 1, INT_MIN, PlayerLimits::MAX_EXP));
}

// The cap belongs to the current route, so the points must be added before a warp changes the
// route id. There is no floor at 0: negative points can take the divergence below it.
void PlayerProgress::addDivergence(int points) {
    const int maximum = Masters::shared().getMaxDivergence(getRouteId());
    GameStore::setInt(SavedKey::CURRENT_DIVERGENCE,
                      clampToInt(int64_t(getDivergence()) + points, INT_MIN, maximum));
}

// Checks the fuel alone. Whether the slot is still free is checkLastStagePut's question, and a put
// on a filled slot would spend the cost again.
bool PlayerProgress::put(const Product& product, bool lastStage) {
    const int cost = product.getPutCost(lastStage);
    if (!hasFuel(cost))
        return false;
    GameStore::Group group;
    // Slot 0 means the product has no last-stage slot, so there is nothing to mark.
    if (lastStage && product.lastStageSlot != 0)
        GameStore::setInt({SavedKey::LAST_STAGE_PRODUCT_FLAG, product.lastStageSlot}, 1);
    addFuel(-cost);
    addExperience();
    addDivergence(product.alpha);
    return true;
}

// ---- the warp ----

bool PlayerProgress::startWarp(int kind, int chosenRoute) {
    // An unknown kind is turned away before the group opens, since the branch below treats
    // whatever is not ROUTE_END as a move to the chosen route.
    if (kind != WarpKinds::ROUTE_END && kind != WarpKinds::TIME_LINE)
        return false;
    GameStore::Group group;
    if (kind == WarpKinds::ROUTE_END)
        storeRouteEndDestination();
    else
        setRouteId(chosenRoute);
    // Has to follow the destination's choice: reset first, each route end would be judged with a
    // divergence of 0.
    resetRouteProgress();
    return true;
}

int PlayerProgress::getRouteBeforeEnding(int endingId) {
    const Masters& masters = Masters::shared();
    // The default of -1 marks a missing departure, because 0 could otherwise be taken for a stored
    // route id.
    const int departure = GameStore::getInt(SavedKey::WARP_DEPARTURE_ROUTE_ID, -1);
    if (departure >= 0 && masters.leadsTo(departure, endingId))
        return departure;
    return masters.findFirstRouteLeadingTo(endingId);
}

// ---- the amplifier, products and modules ----

int PlayerProgress::getAmplifierLevel() {
    return GameStore::getInt({SavedKey::ARCHIVE, amplifierSlot});
}

// Compares the fuel with the cost and nothing else: the level has no upper limit here, and the
// cost is taken as given.
bool PlayerProgress::raiseAmplifier(int cost) {
    if (!hasFuel(cost))
        return false;
    GameStore::Group group;
    addFuel(-cost);
    GameStore::setInt({SavedKey::ARCHIVE, amplifierSlot}, getAmplifierLevel() + 1);
    return true;
}

bool PlayerProgress::isProductFound(int productId) {
    return GameStore::isSet({SavedKey::FOUND_PRODUCT_LIST, productId});
}

// The return value lets a caller react to a first find only; a repeated find writes nothing.
bool PlayerProgress::markProductFound(int productId) {
    if (isProductFound(productId))
        return false;
    GameStore::setInt({SavedKey::FOUND_PRODUCT_LIST, productId}, 1);
    return true;
}

bool PlayerProgress::isProductBought(int productId) {
    return GameStore::isSet({SavedKey::PURCHAED_PRODUCT_LIST, productId});
}

bool PlayerProgress::buyModule(const Product& product) {
    if (isProductBought(product.id) || !hasFuel(product.modulePrice))
        return false;
    GameStore::Group group;
    addFuel(-product.modulePrice);
    GameStore::setInt({SavedKey::PURCHAED_PRODUCT_LIST, product.id}, 1);
    return true;
}

// ---- materials on the field ----

std::vector<std::string> PlayerProgress::getFieldEntries() {
    return GameStore::getList(SavedKey::ACTIVE_MATERIAL_LIST);
}

// The whole list is read, extended and written back. Equal entries are not merged, so the same
// material and slot added twice stand twice.
void PlayerProgress::addFieldMaterial(const FieldMaterial& material) {
    std::vector<std::string> entries = getFieldEntries();
    entries.push_back(createFieldEntry(material));
    GameStore::setList(SavedKey::ACTIVE_MATERIAL_LIST, entries);
}

// Compares the text exactly, so an entry must have the form createFieldEntry gives, such as "3_7"
// for material 3 in slot 7. An entry that is not found leaves the list as it was, though it is
// still written back.
void PlayerProgress::removeFieldEntry(const std::string& entry) {
    std::vector<std::string> entries = getFieldEntries();
    auto found = std::find(entries.begin(), entries.end(), entry);
    if (found != entries.end())
        entries.erase(found);
    GameStore::setList(SavedKey::ACTIVE_MATERIAL_LIST, entries);
}

// The result tells only whether the store refused a write, not whether the entry was on the field:
// the fuel is added either way.
bool PlayerProgress::collect(const FieldMaterial& material, int fuel) {
    // Refusals are counted by the store, so success is the count being the same before and after.
    // The inner block ends the group before the second reading, so that a refusal at the group's
    // close is counted too.
    const int refusedBefore = GameStore::getRefusedWriteCount();
    {
        GameStore::Group group;
        addFuel(fuel);
        PlayerRecords::addFuelGathered(fuel);
        removeFieldEntry(createFieldEntry(material));
    }
    return GameStore::getRefusedWriteCount() == refusedBefore;
}

std::string PlayerProgress::createFieldEntry(const FieldMaterial& material) {
    return std::to_string(material.materialId) + "_" + std::to_string(material.slot);
}

uint32_t PlayerProgress::getLastMaterialTime() {
    return GameStore::getTime(SavedKey::LAST_MATERIAL_APPEAR_DATE);
}

// Looks at the stored text and not at the time, so a stored time of 0 is still told apart from
// none.
bool PlayerProgress::hasLastMaterialTime() {
    return !GameStore::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE).empty();
}

void PlayerProgress::setLastMaterialTime(uint32_t seconds) {
    GameStore::setTime(SavedKey::LAST_MATERIAL_APPEAR_DATE, seconds);
}

// ---- boosts ----

uint32_t PlayerProgress::getBoostFinishTime(uint32_t now) {
    const uint32_t finish = GameStore::getTime(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP);
    // A store from before the start was kept reads its end as stored.
    if (!GameStore::has(SavedKey::BOOST_START_DATE))
        return finish;
    const uint32_t start = GameStore::getTime(SavedKey::BOOST_START_DATE);
    if (start <= now)
        return finish;
    // The times are unsigned: without the comparison, a finish before the start would wrap round
    // to a huge length. A boost from 1000 to 1600 seen at 400 has length 600 and is stored as 400
    // to 1000.
    const uint32_t length = finish > start ? finish - start : 0;
    GameStore::Group group;
    GameStore::setTime(SavedKey::BOOST_START_DATE, now);
    GameStore::setTime(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP, now + length);
    return now + length;
}

// Seconds are added to the running end or to now. At 1200 with 600 seconds, a boost ending at 1500
// moves to 2100, while one that ended at 1100 gives a new one until 1800.
uint32_t PlayerProgress::startBoost(uint32_t now, uint32_t seconds) {
    if (getBoostItems() < 1)
        return 0;
    // Read through getBoostFinishTime so that a start later than now is repaired first and the
    // extension builds on the corrected end.
    const uint32_t running = getBoostFinishTime(now);
    const bool extends = running != 0 && running >= now;
    const uint32_t finish = extends ? running + seconds : now + seconds;
    GameStore::Group group;
    addBoostItems(-1);
    // An extended boost keeps its first start, so finish minus start stays the length of the whole
    // boost for a later clock repair.
    if (!extends)
        GameStore::setTime(SavedKey::BOOST_START_DATE, now);
    GameStore::setTime(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP, finish);
    return finish;
}

uint32_t PlayerProgress::getLastMovieTime(uint32_t now) {
    return readCoolDownStart(SavedKey::LAST_AD_MOVIE_DATE, now);
}

void PlayerProgress::setLastMovieTime(uint32_t seconds) {
    GameStore::setTime(SavedKey::LAST_AD_MOVIE_DATE, seconds);
}

uint32_t PlayerProgress::getLastShareGrantTime(uint32_t now) {
    return readCoolDownStart(SavedKey::BOOST_TIME, now);
}

bool PlayerProgress::isShareReported() {
    return GameStore::isSet(SavedKey::IS_BOOST_DONE);
}

// The report is cleared in the same group that stores the reward, so one report does not pay
// twice. Without grant the report is still used up, and the cool-down's start stays as it was.
void PlayerProgress::settleShareReport(bool grant, uint32_t now) {
    GameStore::Group group;
    GameStore::setInt(SavedKey::IS_BOOST_DONE, 0);
    if (!grant)
        return;
    GameStore::setTime(SavedKey::BOOST_TIME, now);
    addBoostItems(1);
}

// ---- tutorials, review prompts, the welcome back ----

int PlayerProgress::getTutorialState(int tutorialId) {
    return GameStore::getInt({SavedKey::TUTORIAL, tutorialId});
}

void PlayerProgress::markTutorialDone(int tutorialId) {
    GameStore::setInt({SavedKey::TUTORIAL, tutorialId}, tutorialId);
}

int PlayerProgress::getReviewCount() {
    return GameStore::getInt(SavedKey::REVIEW_ALERT_COUNT);
}

void PlayerProgress::setReviewCount(int count) {
    GameStore::setInt(SavedKey::REVIEW_ALERT_COUNT, count);
}

// When nothing is stored, the target is left untouched and the caller must go by the return value.
// The pointer is written without a null check.
bool PlayerProgress::takeLastSeenTime(uint32_t* seconds) {
    if (!GameStore::has(SavedKey::LAST_SEEN_DATE))
        return false;
    *seconds = GameStore::getTime(SavedKey::LAST_SEEN_DATE);
    GameStore::remove(SavedKey::LAST_SEEN_DATE);
    return true;
}

void PlayerProgress::setLastSeenTime(uint32_t seconds) {
    GameStore::setTime(SavedKey::LAST_SEEN_DATE, seconds);
}

// ---- the event handed to the next scene ----

PlayerProgress::QueuedEvent PlayerProgress::getQueuedEvent() {
    VariantMap info = GameStore::getMap(SavedKey::PLAY_EVENT_INFO);
    // A missing name gives a default Variant instead of inserting one, as the map's operator[]
    // would.
    auto read = [&info](const char* name) {
        auto found = info.find(name);
        return found == info.end() ? Variant() : found->second;
    };
    return {read("invokeScene").asInt(), read("eventType").asInt(), read("eventFileName").asString()};
}

bool PlayerProgress::hasQueuedEvent() {
    return !GameStore::getMap(SavedKey::PLAY_EVENT_INFO).empty();
}

// The names are the ones getQueuedEvent looks up, so a renamed one must change in both. There is a
// single key, so a new event takes the place of a waiting one.
void PlayerProgress::queueEvent(const QueuedEvent& event) {
    GameStore::setMap(SavedKey::PLAY_EVENT_INFO, {{"invokeScene", Variant(event.invokeScene)},
                                                  {"eventType", Variant(event.eventType)},
                                                  {"eventFileName", Variant(event.fileName)}});
}

void PlayerProgress::clearQueuedEvent() {
    GameStore::remove(SavedKey::PLAY_EVENT_INFO);
}

// ---- the reader ----

std::vector<std::string> PlayerProgress::getReadPages(const std::string& scriptName) {
    return GameStore::getList({SavedKey::READ_PAGES, scriptName});
}

// Writes the whole list, so the caller passes the earlier pages too. PlayerRecords::isScriptRead
// looks for this entry under the packaged file name, so scriptName must be that name for the
// script to count as read.
void PlayerProgress::setReadPages(const std::string& scriptName, const std::vector<std::string>& pages) {
    GameStore::setList({SavedKey::READ_PAGES, scriptName}, pages);
}

int PlayerProgress::getEventPage(const std::string& scriptName) {
    return GameStore::getInt({SavedKey::EVENT_PAGE, scriptName});
}

void PlayerProgress::setEventPage(const std::string& scriptName, int page) {
    GameStore::setInt({SavedKey::EVENT_PAGE, scriptName}, page);
}

// Removes the entry rather than storing 0, so a finished script leaves nothing behind and
// getEventPage falls back to its default.
void PlayerProgress::clearEventPage(const std::string& scriptName) {
    GameStore::remove({SavedKey::EVENT_PAGE, scriptName});
}
