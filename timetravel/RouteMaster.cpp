/*
 * Answers route questions by scanning the master tables afresh on each call: which stage rows
 * leave a route, which routes have 0 in the ending column, and where a divergence leads. Rows come
 * back as copies, in table order.
 */
#include "timetravel/RouteMaster.h"

#include "core/MasterColumn.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"

RouteMaster::Band RouteMaster::getBand(const MasterRow& stageRow) {
    std::vector<std::string> bounds =
        VelmUtil::splitString(MasterColumn::getText(stageRow, stageBandColumn), "-");
    return Band{MasterColumn::getInt(bounds, 0), MasterColumn::getInt(bounds, 1)};
}

std::vector<MasterRow> RouteMaster::getBranches(int routeId) {
    std::vector<MasterRow> branches;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable())
        if (row.size() > stageRouteColumn && MasterColumn::getInt(row, stageRouteColumn) == routeId)
            branches.push_back(row);
    return branches;
}

std::vector<MasterRow> RouteMaster::getOrdinaryRoutes() {
    std::vector<MasterRow> routes;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getRouteTable())
        if (!row.empty() && MasterColumn::getInt(row, routeEndingColumn) == 0)
            routes.push_back(row);
    return routes;
}

int RouteMaster::findDestination(int routeId, int divergence) {
    // Where bands overlap, the first match in table order wins; a route without rows, or a
    // divergence outside its bands, gives noBandDestination.
    for (const MasterRow& row : getBranches(routeId))
        if (getBand(row).contains(divergence))
            return MasterColumn::getInt(row, stageDestinationColumn);
    return noBandDestination;
}
