#pragma once

#include "core/ContentProblem.h"
#include "core/VelmTypes.h"

#include <vector>

// Follows the story's warps through the stage and route masters, as a player would take them from route
// 0, and reports what the single rows cannot show: routes with bands that no band leads to, and routes
// from which no band leads on to an ending. An ending reached from several routes is fine: the warp keeps
// the route it left, and the ending returns there. Problems name "csv/stage_master.csv" and
// "csv/route_master.csv" by their rows.
class RouteFlowCheck {
public:
    static std::vector<ContentProblem> check(const MasterTable& stageTable, const MasterTable& routeTable);
};
