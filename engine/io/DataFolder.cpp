/*
 * Decides where the player's data goes and makes that folder ready for use. chooseFolder() picks a
 * path from the process-wide override and the environment alone, resolve() creates and checks it,
 * and resolveSettingsPath() appends the store's file name. Nothing is cached: each call reads the
 * override and the environment again, so an override must be set before the first call that should
 * see it.
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::string overridePath;

// getenv() gives null for an unset variable, which must not reach std::string's constructor. Unset
// and empty thus look the same to the caller.
std::string getEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// Picks the folder by the documented order without touching the file system.
std::optional<std::string> chooseFolder(std::string* error) {
    if (!overridePath.empty())
        return overridePath;
    std::string fromVariable = getEnvironment("ORVANTA_DATA_DIR");
    if (!fromVariable.empty())
        return fromVariable;
    std::string xdgDataHome = getEnvironment("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return (std::filesystem::path(xdgDataHome) / "orvanta").string();
    std::string home = getEnvironment("HOME");
    if (!home.empty())
        return (std::filesystem::path(home) / ".local" / "share" / "orvanta").string();
    setError(error, "data folder: neither --data-dir, ORVANTA_DATA_DIR, XDG_DATA_HOME nor HOME is set");
    return std::nullopt;
}

} // namespace

void DataFolder::setOverride(const std::string& path) {
    overridePath = path;
}

const std::string& DataFolder::getOverride() {
    return overridePath;
}

std::optional<std::string> DataFolder::resolve(std::string* error) {
    std::optional<std::string> folder = chooseFolder(error);
    if (!folder)
        return std::nullopt;

    std::error_code failure;
    // A folder that already exists is no error here. The error_code overloads turn file system
    // failures into the returned line instead of an exception.
    std::filesystem::create_directories(*folder, failure);
    if (failure) {
        setError(error, "data folder " + *folder + " cannot be created: " + failure.message());
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(*folder, failure)) {
        setError(error, "data folder " + *folder + " is not a folder");
        return std::nullopt;
    }
    // The store needs to create its file and the journal beside it.
    if (access(folder->c_str(), W_OK | X_OK) != 0) {
        setError(error, "data folder " + *folder + " is not writable");
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> DataFolder::resolveSettingsPath(std::string* error) {
    std::optional<std::string> folder = resolve(error);
    if (!folder)
        return std::nullopt;
    return (std::filesystem::path(*folder) / settingsFileName).string();
}

} // namespace engine
