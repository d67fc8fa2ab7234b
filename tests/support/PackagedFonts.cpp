/*
 * Finds the source tree's resources folder from a compile-time path and copies its two font
 * folders from there.
 */
#include "support/PackagedFonts.h"

#include <filesystem>

namespace testing_support {

namespace fs = std::filesystem;

std::string getPackagedResourcesPath() {
    // The fixtures live in tests/fixtures of the source tree.
    return (fs::path(ORVANTA_TEST_FIXTURES).parent_path().parent_path() / "resources").string();
}

void copyPackagedFonts(const std::string& resourcesPath) {
    // resourcesPath must exist already, because fs::copy creates each font folder but not its
    // parents.
    for (const char* folder : {"fonts", "app_fonts"})
        fs::copy(fs::path(getPackagedResourcesPath()) / folder, fs::path(resourcesPath) / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace testing_support
