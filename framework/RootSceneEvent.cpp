#include "framework/RootSceneEvent.h"

#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"

namespace {

using Kind = RootSceneEvent::Kind;

struct Entry {
    const char* name;
    Kind kind;
    bool takesInteger;
};

// Lock and unlock of the bottom tab, the text tutorial's "done, prepare" and the ignore-tap switch reach
// the root too, with nothing on the root to do: they are left out and read as ignored.
const Entry entries[] = {
    {ViewEvents::TUTORIAL_EVENT, Kind::TUTORIAL, true},
    {ViewEvents::DIALOG_MSG, Kind::MESSAGE, true},
    {ViewEvents::TUTORIAL_DIALOG_DONE, Kind::TUTORIAL_ANSWER, false},
    {ViewEvents::TUTORIAL_DIALOG_DONE_WITH_YES, Kind::TUTORIAL_ANSWER_YES, false},
    {ViewEvents::TEXT_TUTORIAL_DONE, Kind::FOR_CHILD, false},
    {ViewEvents::SHARE_BOOST_DONE, Kind::FOR_CHILD, false},
    {ViewEvents::UPDATE_PURCHASE_ITEM_INFO, Kind::UPDATE_PURCHASE_ITEM_INFO, false},
    {ViewEvents::DRAW_BOTTOM_BANNER, Kind::DRAW_BOTTOM_BANNER, false},
    {ViewEvents::CHANGE_SCENE, Kind::CHANGE_SCENE, true},
    {ViewEvents::SET_SHOP_RECEIVER, Kind::SET_SHOP_RECEIVER, false},
    {ViewEvents::SHOP_LEFT, Kind::SHOP_LEFT, false},
};

} // namespace

RootSceneEvent RootSceneEvent::read(const char* name, void* param) {
    RootSceneEvent event;
    if (!name)
        return event;
    event.name = name;
    event.param = param;
    if (const Entry* entry = findViewEvent(entries, name)) {
        event.kind = entry->kind;
        if (entry->takesInteger)
            event.hasValue = ViewEventParam::readInt(name, param, &event.value);
    }
    return event;
}
