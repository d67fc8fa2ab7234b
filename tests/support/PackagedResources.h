#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The packaged pictures, fonts and sounds of the source tree, made available under another resources
// folder by hard links (copies where links cannot be made), so a test can pair them with masters of its
// own: the resources folder may not reach outside itself, which rules symbolic links out.
void linkPackagedResources(const std::string& resourceFolder);
// The same for the named folders of the packaged resources only ("Images/game", "fonts").
void linkPackagedResources(const std::string& resourceFolder, const std::vector<std::string>& folders);

} // namespace testing_support
