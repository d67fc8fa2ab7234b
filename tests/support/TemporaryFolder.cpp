#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        int error = errno;
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(error));
    }
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // A test may have removed it already; that is no failure.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testing_support
