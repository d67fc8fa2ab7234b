#pragma once

#include "core/VelmTypes.h"

#include <string>

// The story's route map as Graphviz DOT, from the stage and route masters: one node per route (its year
// and short name; endings drawn as double octagons), one edge per band (its choice text and bounds).
// Writers render it with `dot -Tpng` to see every branch at once.
class RouteGraph {
public:
    static std::string toDot(const MasterTable& stageTable, const MasterTable& routeTable);
};
