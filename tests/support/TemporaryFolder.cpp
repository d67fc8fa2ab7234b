#include "support/TemporaryFolder.h"

#include "engine/io/TemporaryFolder.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string error;
    std::optional<std::string> folder = engine::TemporaryFolder::create(prefix, &error);
    if (!folder)
        throw std::runtime_error("cannot make a temporary folder " + prefix + ": " + error);
    path = *folder;
}

TemporaryFolder::~TemporaryFolder() {
    // A test may have removed it already; that is no failure.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testing_support
