/*
 * Queries SQLite's dbstat for the leaf pages of the settings table, over a read-only connection
 * opened and closed within the call.
 */
#include "support/StoreLeafPages.h"

#include <sqlite3.h>

namespace testing_support {

std::vector<std::pair<int, int>> readStoreLeafPages(const std::string& path) {
    std::vector<std::pair<int, int>> leaves;
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database,
                       "SELECT pageno, ncell FROM dbstat WHERE name = 'settings' AND pagetype = 'leaf' "
                       "ORDER BY path",
                       -1, &statement, nullptr);
    // A failed prepare leaves statement null, which gives an empty list.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        leaves.emplace_back(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
    sqlite3_finalize(statement);
    // SQLite wants the handle closed even after a failed open.
    sqlite3_close(database);
    return leaves;
}

} // namespace testing_support
