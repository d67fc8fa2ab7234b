/*
 * Answers where routes lead by scanning the master tables of VelmGlobalData afresh on each call.
 * leadsTo and findDestination search the copied rows that getBranches gathers for one route.
 * indexMasters instead keeps pointers into the tables, which spares a caller with many routes the
 * repeated scans.
 */
#include "core/RouteMaster.h"

#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"

RouteMaster::Band RouteMaster::getBand(const MasterRow& stageRow) {
    // "10-25" gives low 10 and high 25, and both ends belong to the band. A lone "40" gives 40 to
    // 0, which contains no divergence.
    std::vector<std::string> bounds =
        VelmUtil::splitString(VelmUtil::getColumnText(stageRow, stageBandColumn), "-");
    return Band{VelmUtil::getColumnInt(bounds, 0), VelmUtil::getColumnInt(bounds, 1)};
}

std::vector<MasterRow> RouteMaster::getBranches(int routeId) {
    std::vector<MasterRow> branches;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable())
        if (row.size() > stageRouteColumn && VelmUtil::getColumnInt(row, stageRouteColumn) == routeId)
            branches.push_back(row);
    return branches;
}

RouteMaster::MasterIndex RouteMaster::indexMasters() {
    MasterIndex index;
    // emplace leaves an existing entry alone, so the first row of a repeated id stays.
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getRouteTable())
        if (!row.empty())
            index.routeById.emplace(VelmUtil::getColumnInt(row, 0), &row);
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable()) {
        if (row.size() > stageRouteColumn)
            index.stagesByRoute[VelmUtil::getColumnInt(row, stageRouteColumn)].push_back(&row);
        // Tested apart from the route column: a row of three columns is listed by its route but
        // not by a destination.
        if (row.size() > stageDestinationColumn)
            index.stagesByDestination[VelmUtil::getColumnInt(row, stageDestinationColumn)].push_back(&row);
    }
    return index;
}

std::vector<MasterRow> RouteMaster::getOrdinaryRoutes() {
    std::vector<MasterRow> routes;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getRouteTable())
        if (!row.empty() && VelmUtil::getColumnInt(row, routeEndingColumn) == 0)
            routes.push_back(row);
    return routes;
}

bool RouteMaster::leadsTo(int routeId, int destination) {
    for (const MasterRow& row : getBranches(routeId))
        if (VelmUtil::getColumnInt(row, stageDestinationColumn) == destination)
            return true;
    return false;
}

int RouteMaster::findFirstRouteLeadingTo(int destination) {
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getStageTable())
        if (row.size() > stageDestinationColumn &&
            VelmUtil::getColumnInt(row, stageDestinationColumn) == destination)
            return VelmUtil::getColumnInt(row, stageRouteColumn);
    return 0;
}

int RouteMaster::findDestination(int routeId, int divergence) {
    // Where bands overlap, file order decides: with 0-50 before 50-100, a divergence of 50 takes
    // the first row's destination.
    for (const MasterRow& row : getBranches(routeId))
        if (getBand(row).contains(divergence))
            return VelmUtil::getColumnInt(row, stageDestinationColumn);
    return noBandDestination;
}
