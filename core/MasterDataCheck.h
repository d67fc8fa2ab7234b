#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// The master tables' own findings (columns, ids, bands), for the content checker. `resourcesDir` is the
// folder that holds csv/.
std::vector<ContentProblem> checkMasterData(const std::string& resourcesDir);
