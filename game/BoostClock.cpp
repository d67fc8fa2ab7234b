/*
 * Keeps the boost's end time in memory and in the user defaults. resume loads it, start extends
 * and stores it, and end switches the active flag off. That flag does not follow the clock by
 * itself: it stays true past the finish until end is called.
 */
#include "game/BoostClock.h"

#include "core/SavedKeys.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

bool BoostClock::resume(uint32_t now) {
    finishTimestamp = VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP);
    active = now < finishTimestamp;
    return active;
}

bool BoostClock::start(uint32_t now) {
    // The boost dialog may be answered after the last item went elsewhere: look again.
    if (VelmGlobalData::getCurrentPurchaseItemValue() < 1)
        return false;
    VelmGlobalData::addPurchaseItemValue(-1);
    uint32_t stored = VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP);
    // At 100, a stored end of 103 becomes 107, while one of 90, or none, gives 104.
    finishTimestamp = stored != 0 && stored >= now ? stored + boostSeconds : now + boostSeconds;
    Variant text(VelmUtil::createTimeString(finishTimestamp));
    VelmUtil::setValueToUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP, &text, VelmUtil::KIND_TEXT);
    active = true;
    return true;
}

bool BoostClock::end(uint32_t now) {
    // Once end has returned true the cleared flag makes later calls return false, until start or
    // resume sets it again.
    if (!active || isRunningAt(now))
        return false;
    active = false;
    return true;
}
