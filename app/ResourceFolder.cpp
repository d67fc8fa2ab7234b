#include "app/ResourceFolder.h"

#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* overrideVariable = "ORVANTA_RESOURCES";
// Empty in a package build, which must not read the build machine's tree.
constexpr std::string_view treeFolder = ORVANTA_DEFAULT_RESOURCES;

bool isResourceFolder(const fs::path& path) {
    std::error_code ignored;
    // A folder without the pictures is not the game's resources: every sprite would be missing.
    return fs::is_directory(path, ignored) && fs::is_directory(path / "Images", ignored);
}

// The program's own file with every link resolved, so that a link to an installed program in another
// folder still finds that program's share/ folder; empty where the system does not say.
fs::path getOwnExecutable() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

} // namespace

std::vector<std::string> ResourceFolder::getCandidates(const fs::path& executable) {
    const char* configured = std::getenv(overrideVariable);
    if (configured && *configured)
        return {configured};
    std::vector<std::string> candidates;
    if (!treeFolder.empty())
        candidates.emplace_back(treeFolder);
    if (executable.has_parent_path())
        candidates.push_back((executable.parent_path().parent_path() / "share" / "orvanta").string());
    return candidates;
}

std::optional<std::string> ResourceFolder::findFirst(const std::vector<std::string>& candidates,
                                                     std::string* error) {
    std::string tried;
    for (const std::string& candidate : candidates) {
        if (!isResourceFolder(candidate)) {
            tried += (tried.empty() ? "" : ", ") + candidate;
            continue;
        }
        std::string link = engine::FileUtils::findLinkLeadingOut(candidate);
        if (link.empty())
            return candidate;
        if (error)
            *error = "resources folder " + candidate + " is unusable: " + link +
                     " is a link out of it, and the game reads nothing outside its resources folder";
        return std::nullopt;
    }
    if (error)
        *error = "no resources folder at " + (tried.empty() ? std::string("any known place") : tried) +
                 " (set " + overrideVariable + " to the folder with Images/ in it)";
    return std::nullopt;
}

std::optional<std::string> ResourceFolder::resolve(std::string* error) {
    return findFirst(getCandidates(getOwnExecutable()), error);
}
