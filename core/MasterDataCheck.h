#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// Checks the five game masters under resourcesDir/csv (product, material, stage, route, tutorial) before
// a player meets a broken row: every file present, no byte-order mark or header line, clean UTF-8 without
// NUL bytes, the exact column count, numeric ids without duplicates, numbers where numbers belong (none
// negative, none past the game's int), stage rows whose routes exist, bands "low-high" with low <= high
// that neither overlap nor leave gaps, one to three bands for every ordinary route, ending flags that
// agree with the warp, a route 666, a material for every amplifier level and a row for every tutorial the
// game raises. The content checker and the tests share it. Problems come in file order; none means the
// masters load as the writer meant.
std::vector<ContentProblem> checkMasterData(const std::string& resourcesDir);
