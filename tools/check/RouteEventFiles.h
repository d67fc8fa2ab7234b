#pragma once

#include "core/VelmTypes.h"

#include <string>
#include <vector>

// The event scripts the story's routes play, worked out from the stage and route masters: the opening,
// the entry and start events of every ordinary route the warps can reach from route 0, the entry event
// of every ending, the last stage's event and the event of the route no band leads to. The content
// checker reports the ones that are missing, and warns about scripts nothing plays.
class RouteEventFiles {
public:
    struct Need {
        std::string fileName;
        // Why the game plays it, for the checker's message ("route 12 starts").
        std::string reason;
    };

    // Each file once, in the order the routes are reached.
    static std::vector<Need> listNeeded(const MasterTable& stageTable, const MasterTable& routeTable);
    // Endings are the routes above 99 (the warp plays them as endings) and those the route master marks.
    static bool checkIsEnding(int routeId, const MasterTable& routeTable);
};
