/*
 * Creates a uniquely named temporary folder and deletes it recursively on destruction, an empty
 * path marking that creation failed.
 */
#include "BenchFolder.h"

#include <cstdlib>
#include <filesystem>

BenchFolder::BenchFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        path = pattern;
}

BenchFolder::~BenchFolder() {
    if (path.empty())
        return;
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
