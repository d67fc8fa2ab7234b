#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// Checks the four game masters under resourcesDir/csv (product, material, stage, route) before a player
// meets a broken row: every file present, no header line, the exact column count, numeric ids without
// duplicates, numbers where numbers belong, stage rows whose routes exist, bands "low-high" with
// low ≤ high, one to three bands for every ordinary route, and a material for every amplifier level.
// The content checker and the tests share it. Problems come in file order; none means the masters load.
std::vector<ContentProblem> checkMasterData(const std::string& resourcesDir);
