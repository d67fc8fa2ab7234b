/*
 * Treats the bands as a directed graph and walks it twice: forward from route 0 to find the routes
 * a player can reach, then backward from the reached endings to find the routes that can get to
 * one. Both walks share getNeighbours, which also supplies the unwritten warp from a route without
 * bands to route 666. The constructor does all the walking; the checks only compare the resulting
 * sets.
 */
#include "tools/check/RouteFlowCheck.h"

#include "core/VelmUtil.h"
#include "tools/check/RouteEventFiles.h"

#include <deque>
#include <set>

namespace {

const char* const stageFile = "csv/stage_master.csv";
const char* const routeFile = "csv/route_master.csv";
constexpr int startRoute = 0;
// A route without bands warps here whatever the divergence.
constexpr int noBandRoute = 666;

// One band: the stage master line and the routes it joins.
struct Warp {
    int line;
    int from;
    int to;
};

std::string routeName(int id) {
    return "route " + std::to_string(id);
}

class Flow {
public:
    // The steps build on one another: banded must be complete before the first walk, and reached
    // before the second, since getNeighbours reads them. Rows too short to hold a destination are
    // not bands.
    Flow(const MasterTable& stageTable, const MasterTable& routeTable) : routeTable(routeTable) {
        for (size_t row = 0; row < stageTable.size(); ++row)
            if (stageTable[row].size() > 3)
                warps.push_back({int(row) + 1, VelmUtil::getColumnInt(stageTable[row], 2),
                                 VelmUtil::getColumnInt(stageTable[row], 3)});
        for (const Warp& warp : warps)
            banded.insert(warp.from);
        reached = walk({startRoute}, false);
        std::set<int> endings;
        for (int route : reached)
            if (isEnding(route))
                endings.insert(route);
        // With bands 0→1, 1→2, 2→1 and 1→100, the walk back from 100 finds 1, then 0 and 2, so
        // nothing is reported. Without 1→100, and with none of the three marked as an ending, no
        // ending is reached and all three are reported.
        endingReachers = walk(endings, true);
    }

    std::vector<ContentProblem> check() const {
        std::vector<ContentProblem> problems;
        checkWaysIn(problems);
        checkWaysOut(problems);
        return problems;
    }

private:
    bool isEnding(int route) const { return RouteEventFiles::checkIsEnding(route, routeTable); }

    // The routes one warp leads to from `route` (forward) or comes from into it (backward).
    std::vector<int> getNeighbours(int route, bool backward) const {
        std::vector<int> next;
        for (const Warp& warp : warps)
            if ((backward ? warp.to : warp.from) == route)
                next.push_back(backward ? warp.from : warp.to);
        if (!backward && !banded.count(route))
            next.push_back(noBandRoute);
        // Mirrors the forward rule: reached routes that have no bands and are not endings lead
        // into 666. Without this they would be reported as having no way out.
        if (backward && route == noBandRoute)
            for (int from : reached)
                if (!banded.count(from) && !isEnding(from))
                    next.push_back(from);
        return next;
    }

    // Every route the warps join to `starts`; the walk forward stops at endings, which lead nowhere.
    std::set<int> walk(const std::set<int>& starts, bool backward) const {
        std::set<int> seen = starts;
        std::deque<int> queue(starts.begin(), starts.end());
        while (!queue.empty()) {
            int route = queue.front();
            queue.pop_front();
            // Only the forward walk stops here. The backward walk starts at the endings, so it has
            // to go on through them.
            if (!backward && isEnding(route))
                continue;
            for (int next : getNeighbours(route, backward))
                if (seen.insert(next).second)
                    queue.push_back(next);
        }
        return seen;
    }

    // Gives the line of the first row with this id, or 0 when the route master has no such row, as
    // with a route named only by a band.
    int findRouteLine(int route) const {
        for (size_t row = 0; row < routeTable.size(); ++row)
            if (!routeTable[row].empty() && VelmUtil::getColumnInt(routeTable[row], 0) == route)
                return int(row) + 1;
        return 0;
    }

    void checkWaysIn(std::vector<ContentProblem>& problems) const {
        // Keeps it to one problem per route, placed at the route's first band.
        std::set<int> reported;
        for (const Warp& warp : warps)
            if (!reached.count(warp.from) && reported.insert(warp.from).second)
                problems.push_back(
                    {stageFile, warp.line, true,
                     routeName(warp.from) + " has bands, but no warp from route 0 leads to it"});
    }

    void checkWaysOut(std::vector<ContentProblem>& problems) const {
        for (int route : reached)
            if (!isEnding(route) && !endingReachers.count(route))
                problems.push_back({routeFile, findRouteLine(route), true,
                                    "no band leads from " + routeName(route) +
                                        " to an ending: the story goes round without end"});
    }

    // Held by reference, so the table must outlive the Flow; check below builds and uses one
    // within a single expression.
    const MasterTable& routeTable;
    std::vector<Warp> warps;
    std::set<int> banded;
    std::set<int> reached;
    std::set<int> endingReachers;
};

} // namespace

std::vector<ContentProblem> RouteFlowCheck::check(const MasterTable& stageTable,
                                                  const MasterTable& routeTable) {
    return Flow(stageTable, routeTable).check();
}
