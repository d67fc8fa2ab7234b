#pragma once

#include <string>

// The writers' preview: `orvanta --play-event NAME` opens the event scene on one script whatever the
// store holds, and R in a window reads the script again and replays the current page, printing the
// content checker's findings for the file. Main thread only, after the game has launched.
class EventPreview {
public:
    // Queues the script as the stored cross-scene event and asks the root scene for the event scene.
    // False, with one log line, when there is no root scene yet.
    static bool start(const std::string& eventFileName, int eventType);
    // Reloads the script in the running event view (if the event is still on screen) and prints the
    // findings for the file, one per line, to standard error; returns how many there were.
    static int reload(const std::string& eventFileName);
};
