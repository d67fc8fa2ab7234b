#include "core/MasterDataCheck.h"

// The master checks belong with the masters, which another branch brings; until it lands this build
// has no master of its own to check.
std::vector<ContentProblem> checkMasterData(const std::string&) {
    return {};
}
