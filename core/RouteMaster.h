#pragma once

#include "core/VelmTypes.h"

#include <unordered_map>
#include <vector>

// The route and stage masters as the story, the time line, the information window and the warp read them:
// which routes are ordinary, the branches that lead on from a route and the divergence band of each branch.
class RouteMaster {
public:
    // Route-master columns.
    static constexpr size_t routeYearColumn = 1;
    static constexpr size_t routeShortNameColumn = 2;
    static constexpr size_t routeTitleColumn = 3;
    static constexpr size_t routeTitleBreakColumn = 4;
    static constexpr size_t routeEndingColumn = 5;
    // Stage-master columns.
    static constexpr size_t stageRouteColumn = 2;
    static constexpr size_t stageDestinationColumn = 3;
    static constexpr size_t stageBandColumn = 4;
    static constexpr size_t stageChoiceColumn = 5;
    static constexpr size_t stageChoiceBreakColumn = 6;

    // Route ids from here up are endings.
    static constexpr int firstEndingRouteId = 100;
    // Where a divergence outside every band of the route leads.
    static constexpr int noBandDestination = 666;

    struct Band {
        int low = 0;
        int high = 0;
        bool contains(int divergence) const { return low <= divergence && divergence <= high; }
    };

    // The route rows by id (the first of an id, as a lookup by id finds it) and the stage rows by the
    // route they branch from and by the route they lead to, each in file order: made in one pass for a
    // caller that asks about many routes (the time line). The rows are the masters' own and live as
    // long as they do.
    struct MasterIndex {
        std::unordered_map<int, const MasterRow*> routeById;
        std::unordered_map<int, std::vector<const MasterRow*>> stagesByRoute;
        std::unordered_map<int, std::vector<const MasterRow*>> stagesByDestination;
    };

    // The band of a stage row, "low-high"; a missing bound reads as 0.
    static Band getBand(const MasterRow& stageRow);
    // The route's stage rows in file order.
    static std::vector<MasterRow> getBranches(int routeId);
    static MasterIndex indexMasters();
    // The rows of the route master whose ending column is 0, in file order.
    static std::vector<MasterRow> getOrdinaryRoutes();
    // The destination of the first of the route's bands, in file order, that holds the divergence
    // (both bounds inclusive); noBandDestination when none does.
    static int findDestination(int routeId, int divergence);
    // True when one of the route's stage rows leads to the destination.
    static bool leadsTo(int routeId, int destination);
    // The route of the first stage row, in file order, that leads to the destination; 0 when none does.
    static int findFirstRouteLeadingTo(int destination);
};
