#pragma once

#include "core/ContentProblem.h"
#include "core/VelmTypes.h"

#include <vector>

// Follows the story's warps through the stage and route masters, as a player would take them from route
// 0, and reports what the single rows cannot show: routes with bands that no band leads to, routes from
// which no band leads on to an ending, and endings reached from more than one route, whose way back a
// store written before the game kept the route of the warp reads from the first such band. Problems
// name "csv/stage_master.csv" and "csv/route_master.csv" by their rows.
class RouteFlowCheck {
public:
    static std::vector<ContentProblem> check(const MasterTable& stageTable, const MasterTable& routeTable);
};
