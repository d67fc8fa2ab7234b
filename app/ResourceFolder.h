#pragma once

#include <optional>
#include <string>

// Where the desktop program finds the packaged resources: $ORVANTA_RESOURCES when set, else the source
// tree's resources folder, built in. Checked once at start, before the engine reads anything.
class ResourceFolder {
public:
    // The folder named by the environment or the built-in default, whether or not it exists.
    static std::string getConfiguredPath();
    // The configured folder when it is a resources folder (a folder with "Images" in it); nullopt with
    // the one line that says why not in *error.
    static std::optional<std::string> resolve(std::string* error = nullptr);
};
