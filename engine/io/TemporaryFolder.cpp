/*
 * Makes a uniquely named folder by letting mkdtemp pick the suffix and create it in one step, so
 * two programs cannot claim the same name.
 */
#include "engine/io/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

std::optional<std::string> TemporaryFolder::create(const std::string& prefix, std::string* error) {
    std::error_code noTemporaryFolder;
    std::filesystem::path parent = std::filesystem::temp_directory_path(noTemporaryFolder);
    if (noTemporaryFolder) {
        if (error)
            *error = noTemporaryFolder.message();
        return std::nullopt;
    }
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, which makes pattern the finished path returned
    // below.
    if (!mkdtemp(pattern.data())) {
        if (error)
            *error = std::strerror(errno);
        return std::nullopt;
    }
    return pattern;
}

} // namespace engine
