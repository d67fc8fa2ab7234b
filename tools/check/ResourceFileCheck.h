#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// The packaged files the game loads whole: every picture must decode (and within the engine's size
// limit), every bitmap font must parse, and every sound the game plays must be there. Problems name the
// files inside `folder`, the resources folder.
class ResourceFileCheck {
public:
    static std::vector<ContentProblem> check(const std::string& folder);
};
