#include "app/ResourceFolder.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* overrideVariable = "ORVANTA_RESOURCES";

} // namespace

std::string ResourceFolder::getConfiguredPath() {
    const char* configured = std::getenv(overrideVariable);
    return configured && *configured ? configured : ORVANTA_DEFAULT_RESOURCES;
}

std::optional<std::string> ResourceFolder::resolve(std::string* error) {
    namespace fs = std::filesystem;
    std::string path = getConfiguredPath();
    std::error_code ignored;
    // A folder without the pictures is not the game's resources: every sprite would be missing.
    if (fs::is_directory(path, ignored) && fs::is_directory(fs::path(path) / "Images", ignored))
        return path;
    if (error)
        *error = "no resources folder at " + path + " (set " + overrideVariable +
                 " to the folder with Images/ in it)";
    return std::nullopt;
}
