/*
 * Walks the chosen packaged folders recursively and recreates each regular file at the same
 * relative path in the target folder, hard link first, copy second.
 */
#include "support/PackagedResources.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace testing_support {

void linkPackagedResources(const std::string& resourceFolder) {
    linkPackagedResources(resourceFolder, {"Images", "app_fonts", "fonts", "Sounds"});
}

void linkPackagedResources(const std::string& resourceFolder, const std::vector<std::string>& folders) {
    const fs::path source = ORVANTA_PACKAGED_RESOURCES;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (!entry.is_regular_file())
                continue;
            // Relative to the packaged root, not to `folder`, so "Images/game" keeps its full path
            // under the target.
            const fs::path target = fs::path(resourceFolder) / fs::relative(entry.path(), source);
            fs::create_directories(target.parent_path());
            // With an error code a refused link, as across file systems, doesn't throw and the
            // copy can follow.
            std::error_code linkError;
            fs::create_hard_link(entry.path(), target, linkError);
            if (linkError)
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

} // namespace testing_support
