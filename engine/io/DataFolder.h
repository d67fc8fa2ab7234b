#pragma once

#include <optional>
#include <string>

namespace engine {

// Finds the folder that holds the player's data (the settings store, screenshots). The program resolves it
// once at start and exits with the error line when it is unusable; UserDefault asks it again when it opens.
//
// Order: the folder set by the program (--data-dir), else $ORVANTA_DATA_DIR, else $XDG_DATA_HOME/orvanta,
// else ~/.local/share/orvanta. Empty variables count as unset; a relative $XDG_DATA_HOME is ignored, as the
// XDG rules ask. The folder is created with its parents.
class DataFolder {
public:
    // The name of the settings store inside the data folder.
    static constexpr const char* settingsFileName = "settings.sqlite3";

    // An empty path clears the override. Main thread only.
    static void setOverride(const std::string& path);
    static const std::string& getOverride();

    // The folder, created and writable; nullopt when it cannot be used, with one line in *error saying why.
    static std::optional<std::string> resolve(std::string* error = nullptr);
    // resolve() + "/settings.sqlite3".
    static std::optional<std::string> resolveSettingsPath(std::string* error = nullptr);
};

} // namespace engine
