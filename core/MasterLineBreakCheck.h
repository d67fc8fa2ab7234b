#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// Checks where the masters under resourcesDir/csv break the texts the player reads (product names and
// descriptions, material names, choices, route titles, the tutorials' lines): a line after a break never
// starts with a small kana, ン, a long mark or closing punctuation, nor with a particle unless the line
// before ends in punctuation. The content checker and the tests share it; a missing master gives nothing
// here (the master checks report it).
std::vector<ContentProblem> checkMasterLineBreaks(const std::string& resourcesDir);

// Why a line that follows previousLine must not start as line does, or "" when it may.
std::string findBadLineStart(const std::string& previousLine, const std::string& line);
