#pragma once

#include <string>

class TextEventView;
class VelmCallBack;

// The story event that covers the main scene's stage when it is shown: the route's opening event once
// the event scene has queued it, or on the last stage that stage's own event until its tutorial has
// been seen. While it covers the stage nothing spawns and no actor moves.
class StageStoryEvent {
public:
    // The script to show over the stage now, or "" for none.
    static std::string getFileNameAtStart(bool lastStage);
    // The text event of the script; parent hears its "onTextEventFinish". Null when it cannot be set up.
    static TextEventView* create(const std::string& fileName, VelmCallBack* parent);
    // The queued event has been seen and is not shown again.
    static void markSeen();
};
