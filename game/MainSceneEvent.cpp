/*
 * Turns a view's event name and untyped parameter into a MainSceneEvent by looking the name up in
 * one table. The matching row gives the kind and tells readPayload how to interpret the parameter,
 * so the void pointer is read as an integer or a list only for names that carry one. A name
 * without a row keeps the default kind, IGNORED, and its parameter is not touched.
 */
#include "game/MainSceneEvent.h"

#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "game/GameViewEvents.h"
#include "powerup/PowerUpEvents.h"
#include "story/StoryEvents.h"
#include "timetravel/TimeTravelEvents.h"

namespace {

using Kind = MainSceneEvent::Kind;

// How the parameter of a name is read.
enum class Payload { NONE, INTEGER, OPTIONAL_INTEGER, DIALOG_ANSWER, SENDER };

struct Entry {
    const char* name;
    Kind kind;
    Payload payload;
};

// A new event needs a row here, or it is ignored. Two names may share a kind, as SHARE_BOOST_DONE
// and BOOST_ITEMS_ADDED do.
const Entry entries[] = {
    {GameViewEvents::MATERIAL_PICKED, Kind::MATERIAL_PICKED, Payload::SENDER},
    {GameViewEvents::BOTTOM_BUTTON_PRESSED, Kind::TAB_BUTTON, Payload::INTEGER},
    {GameViewEvents::CLOSE_PRODUCTS_SIDE_TABLE, Kind::CLOSE_PRODUCTS, Payload::NONE},
    {GameViewEvents::PRODUCT_CELL_SELECTED, Kind::PUT_PRODUCT, Payload::INTEGER},
    {TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH, Kind::WARP_FINISHED, Payload::INTEGER},
    {ViewEvents::OPEN_SETTINGS, Kind::OPEN_SETTINGS, Payload::NONE},
    {StoryEvents::TEXT_EVENT_FINISH, Kind::STORY_FINISHED, Payload::NONE},
    {PowerUpEvents::CLOSE_POWER_UP_VIEW, Kind::CLOSE_POWER_UP, Payload::NONE},
    {ViewEvents::CLOSE_PURCHASE_ITEM_VIEW, Kind::CLOSE_SHOP, Payload::NONE},
    {TimeTravelEvents::CLOSE_INFO_VIEW, Kind::CLOSE_INFO, Payload::NONE},
    {PowerUpEvents::SOME_THING_POWER_UP, Kind::POWERED_UP, Payload::OPTIONAL_INTEGER},
    {TimeTravelEvents::EXEC_TIME_TRAVEL, Kind::TRAVEL, Payload::INTEGER},
    {ViewEvents::START_AD_MOVIE_EVENT, Kind::START_MOVIE, Payload::NONE},
    {ViewEvents::COMMON_DIALOG_DONE_WITH_YES, Kind::COMMON_DIALOG_YES, Payload::DIALOG_ANSWER},
    {ViewEvents::COMMON_DIALOG_DONE, Kind::COMMON_DIALOG_DONE, Payload::DIALOG_ANSWER},
    {ViewEvents::TUTORIAL_DIALOG_DONE_WITH_YES, Kind::TUTORIAL_DIALOG_YES, Payload::DIALOG_ANSWER},
    {ViewEvents::DIALOG_MSG, Kind::FOR_ROOT, Payload::INTEGER},
    {ViewEvents::TUTORIAL_EVENT, Kind::FOR_ROOT, Payload::INTEGER},
    {ViewEvents::SHARE_BOOST_DONE, Kind::BOOST_ITEMS_CHANGED, Payload::NONE},
    {ViewEvents::BOOST_ITEMS_ADDED, Kind::BOOST_ITEMS_CHANGED, Payload::NONE},
};

void readPayload(MainSceneEvent& event, Payload payload, void* param) {
    switch (payload) {
    case Payload::INTEGER:
        event.hasValue = ViewEventParam::readInt(event.name, param, &event.value);
        break;
    case Payload::OPTIONAL_INTEGER:
        // A null parameter is allowed for this payload and skips readInt, leaving value at 0 and
        // hasValue false.
        event.hasValue = param && ViewEventParam::readInt(event.name, param, &event.value);
        break;
    case Payload::DIALOG_ANSWER:
        // [dialog id, context]: the id, 0 (with a log line) without an answer.
        if (const VariantList* answer = ViewEventParam::readList(event.name, param)) {
            event.value = answer->front().asInt();
            event.hasValue = true;
        }
        break;
    case Payload::SENDER:
        // Kept as a bare address and not cast, since the pointer alone cannot prove that the view
        // still exists.
        event.sender = param;
        break;
    case Payload::NONE:
        break;
    }
}

} // namespace

MainSceneEvent MainSceneEvent::read(const char* name, void* param) {
    MainSceneEvent event;
    if (!name)
        return event;
    // The pointer is stored, not the text, so the event must not outlive the sender's string. It
    // is set before the lookup so that readPayload can use it and an ignored event still carries
    // its name.
    event.name = name;
    if (const Entry* entry = findViewEvent(entries, name)) {
        event.kind = entry->kind;
        readPayload(event, entry->payload, param);
    }
    return event;
}

// Kinds not listed pass, and WARP_FINISHED has to be one of them, or the end of the warp would be
// blocked by the warp itself. A kind added later also passes until it is listed.
bool MainSceneEvent::isBlockedDuringWarp() const {
    switch (kind) {
    case Kind::TAB_BUTTON:
    case Kind::PUT_PRODUCT:
    case Kind::CLOSE_PRODUCTS:
    case Kind::CLOSE_POWER_UP:
    case Kind::CLOSE_SHOP:
    case Kind::CLOSE_INFO:
        return true;
    default:
        return false;
    }
}
