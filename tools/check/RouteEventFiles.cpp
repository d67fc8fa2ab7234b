/*
 * Works out which scripts the story needs by walking the bands breadth-first from the start route.
 * An ordinary route adds its entry and start scripts and passes the walk on; an ending adds its
 * entry script and stops it. Two scripts that do not depend on the walk are added last.
 */
#include "tools/check/RouteEventFiles.h"

#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"

#include <deque>
#include <set>

namespace {

// Fixed by the game logic, not by the masters.
constexpr int startRoute = 0;
constexpr int lastStageRoute = 60;
constexpr int noBandRoute = 666;
constexpr int endingRouteAbove = 99;

// A missing column reads as 0. A band row without a destination therefore points at route 0, which
// is seen from the start, and adds nothing to the walk.
int readColumn(const MasterRow& row, size_t column) {
    return column < row.size() ? VelmUtil::getIntFromText(row[column]) : 0;
}

} // namespace

// Route 100 is an ending whatever the table says; route 99 is one only if its column 5 is not 0.
bool RouteEventFiles::checkIsEnding(int routeId, const MasterTable& routeTable) {
    if (routeId > endingRouteAbove)
        return true;
    return readColumn(VelmUtil::getArrayFromMasteArrayById(routeId, routeTable), 5) != 0;
}

std::vector<RouteEventFiles::Need> RouteEventFiles::listNeeded(const MasterTable& stageTable,
                                                               const MasterTable& routeTable) {
    std::vector<Need> needs;
    std::set<std::string> listed;
    // The first reason given for a file is the one kept.
    auto add = [&](const std::string& fileName, const std::string& reason) {
        if (listed.insert(fileName).second)
            needs.push_back({fileName, reason});
    };

    // Walk the warps from the start route: every band of a route leads to its destination.
    std::set<int> seen = {startRoute};
    std::deque<int> queue = {startRoute};
    while (!queue.empty()) {
        int route = queue.front();
        queue.pop_front();
        std::string id = std::to_string(route);
        if (checkIsEnding(route, routeTable)) {
            add(VelmGlobalData::createEventFileName(route, 2), "ending route " + id + " is entered");
            continue;
        }
        add(VelmGlobalData::createEventFileName(route, 2), "route " + id + " is entered");
        add(VelmGlobalData::createEventFileName(route, 1), "route " + id + " starts");
        for (const MasterRow& row : stageTable) {
            int destination = readColumn(row, 3);
            // The order of the two tests matters: inserting first would mark destinations of other
            // routes' bands as seen, and they would never be queued.
            if (readColumn(row, 2) == route && seen.insert(destination).second)
                queue.push_back(destination);
        }
    }
    add("e" + std::to_string(lastStageRoute) + "_beta.txt", "the last stage plays it");
    add(VelmGlobalData::createEventFileName(noBandRoute, 2), "a divergence in no band leads to route 666");
    return needs;
}
