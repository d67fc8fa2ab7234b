#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// The packaged files the game loads whole, read as the game reads them: no link may lead out of the
// folder, every picture must decode (and within the engine's size limit), every bitmap font must parse and
// every page it names decode, and every sound and music loop must be there and decode through the game's
// mixer. Problems name the files inside `folder`, the resources folder, which must be FileUtils' root.
class ResourceFileCheck {
public:
    static std::vector<ContentProblem> check(const std::string& folder);
};
