#pragma once

#include <string>

namespace testing_support {

// The source tree's resources folder, where the packaged fonts and pictures are.
std::string getPackagedResourcesPath();

// Copies the packaged system font (fonts/) and bitmap fonts (app_fonts/) into a resources folder, so
// that text there is measured and drawn as the game does it.
void copyPackagedFonts(const std::string& resourcesPath);

} // namespace testing_support
