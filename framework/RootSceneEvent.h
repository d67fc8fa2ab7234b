#pragma once

// What the root scene hears from its child scenes and views, typed once from the event name and the
// parameter the sender passed (eventFromView stays the entry point): the kind, with its payload.
struct RootSceneEvent {
    enum class Kind {
        IGNORED,
        // A tutorial shown once, or a message shown every time; value: its id.
        TUTORIAL,
        MESSAGE,
        // A tutorial dialog's answer, passed on to the child under its own name.
        TUTORIAL_ANSWER,
        TUTORIAL_ANSWER_YES,
        // Passed on to the child as they came.
        FOR_CHILD,
        UPDATE_PURCHASE_ITEM_INFO,
        DRAW_BOTTOM_BANNER,
        // value: the scene to change to.
        CHANGE_SCENE,
        // receiver: the shop that hears purchase and movie answers, or leaves them.
        SET_SHOP_RECEIVER,
        SHOP_LEFT,
    };

    Kind kind = Kind::IGNORED;
    const char* name = "";
    int value = 0;
    bool hasValue = false;
    // The sender's parameter, for the kinds that pass it on or name a receiver.
    void* param = nullptr;

    // Unknown names, and the ones the root has nothing to do for, read as IGNORED.
    static RootSceneEvent read(const char* name, void* param);
};
