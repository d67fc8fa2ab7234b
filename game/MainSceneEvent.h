#pragma once

// What the main scene hears from its views, typed once from the event name and the parameter the sender
// passed (eventFromView stays the entry point): the kind, with the payload that kind carries, so the
// scene's handler switches on a kind and never compares names or casts a void*.
struct MainSceneEvent {
    enum class Kind {
        IGNORED,
        MATERIAL_PICKED,
        TAB_BUTTON,
        CLOSE_PRODUCTS,
        PUT_PRODUCT,
        WARP_FINISHED,
        OPEN_SETTINGS,
        STORY_FINISHED,
        CLOSE_POWER_UP,
        CLOSE_SHOP,
        CLOSE_INFO,
        POWERED_UP,
        TRAVEL,
        START_MOVIE,
        COMMON_DIALOG_YES,
        COMMON_DIALOG_DONE,
        TUTORIAL_DIALOG_YES,
        // A tutorial or message for the root to show: passed up under its own name.
        FOR_ROOT,
        BOOST_ITEMS_CHANGED,
    };

    Kind kind = Kind::IGNORED;
    // The event's name as sent.
    const char* name = "";
    // The integer the kind carries (a button, a product, a route, a dialog id, the fuel spent), when the
    // sender gave one.
    int value = 0;
    bool hasValue = false;
    // MATERIAL_PICKED: the view that was picked, still to be found among the field's own.
    void* sender = nullptr;

    // Unknown names read as IGNORED; a payload of the wrong kind reads as absent, with a log line.
    static MainSceneEvent read(const char* name, void* param);
    // While the warp runs the strip slides away and the tab is locked: nothing may put, close or press.
    bool isBlockedDuringWarp() const;
};
