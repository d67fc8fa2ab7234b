#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The leaf pages of a store file's settings table in key order, each as (page number, rows on it), read
// through SQLite's dbstat: where to damage a store so that exactly known rows are lost. Empty when the
// file cannot be read.
std::vector<std::pair<int, int>> readStoreLeafPages(const std::string& path);

} // namespace testing_support
