#pragma once

#include <optional>
#include <string>

namespace engine {

// New, empty folders under the system's temporary folder ($TMPDIR, else /tmp), each named by a prefix and
// a unique suffix so that programs running at once never share one: the autoplay's data folder, the
// tests' own folders. Whoever asked for a folder owns it and removes it, or leaves it for the player.
class TemporaryFolder {
public:
    // The new folder's path; nullopt when none can be made, with the system's reason in *error.
    static std::optional<std::string> create(const std::string& prefix, std::string* error = nullptr);
};

} // namespace engine
