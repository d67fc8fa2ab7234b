#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the desktop program finds the packaged resources: $ORVANTA_RESOURCES when set; else the source
// tree's resources folder, built in, when it is there; else share/orvanta beside the bin/ folder the
// program was installed into. Checked once at start, before the engine reads anything.
class ResourceFolder {
public:
    // The folders to try, in order: the environment's alone when it is set (a player who names a folder
    // means that one), else the built-in tree folder and then the installed one for `executable`.
    static std::vector<std::string> getCandidates(const std::filesystem::path& executable);
    // The first of `candidates` that is a resources folder (a folder with "Images" in it); nullopt with
    // the one line that says why not in *error.
    static std::optional<std::string> findFirst(const std::vector<std::string>& candidates,
                                                std::string* error = nullptr);
    // The resources folder of this program, found from its own path (/proc/self/exe).
    static std::optional<std::string> resolve(std::string* error = nullptr);
};
