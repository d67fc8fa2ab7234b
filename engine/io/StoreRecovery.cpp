#include "engine/io/StoreRecovery.h"

#include "engine/io/StoreFileCheck.h"
#include "engine/io/StoreSnapshot.h"

#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace engine {

namespace {

// Steps the scan until its end or its first unreadable page, keeping the rows of the kinds the store reads.
void collectRows(sqlite3_stmt* scan, std::map<std::string, StoreRecovery::Row>& rows) {
    while (sqlite3_step(scan) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(scan, 0);
        if (!key)
            continue;
        StoreRecovery::Row row{reinterpret_cast<const char*>(key), int64_t(0)};
        int kind = sqlite3_column_type(scan, 1);
        if (kind == SQLITE_INTEGER) {
            row.value = int64_t(sqlite3_column_int64(scan, 1));
        } else if (kind == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(scan, 1);
            row.value =
                std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(scan, 1)));
        } else {
            continue;
        }
        rows.insert_or_assign(row.key, std::move(row));
    }
}

// Only the store's own file gives rows: a known format version and the store's exact table. A foreign
// database's rows are not the player's settings.
bool isStoreFile(const std::string& path, sqlite3* reader) {
    unsigned char header[20] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = file ? std::fread(header, 1, sizeof header, file) : 0;
    if (file)
        std::fclose(file);
    const unsigned char writeVersion = header[18], readVersion = header[19];
    if (got < sizeof header || writeVersion < 1 || writeVersion > 2 || readVersion < 1 || readVersion > 2)
        return false;
    std::string schema;
    StoreFileCheck::runStatement(reader, "SELECT sql FROM sqlite_schema WHERE name = 'settings'", &schema);
    return schema == std::string("CREATE TABLE ") + StoreFileCheck::storeTable;
}

} // namespace

std::vector<StoreRecovery::Row> StoreRecovery::readRows(const std::string& path) {
    std::map<std::string, Row> rows;
    std::string unreadable;
    std::unique_ptr<StoreSnapshot> snapshot = StoreSnapshot::open(path, &unreadable);
    sqlite3* reader = snapshot ? snapshot->getDatabase() : nullptr;
    if (reader && isStoreFile(path, reader)) {
        // A scan stops at the first page it cannot read: from both ends, only the rows on damaged pages
        // (and between two of them) are lost.
        for (const char* sql : {"SELECT key, value FROM settings ORDER BY key",
                                "SELECT key, value FROM settings ORDER BY key DESC"}) {
            sqlite3_stmt* scan = nullptr;
            if (sqlite3_prepare_v2(reader, sql, -1, &scan, nullptr) == SQLITE_OK)
                collectRows(scan, rows);
            sqlite3_finalize(scan);
        }
    }
    std::vector<Row> found;
    for (auto& [key, row] : rows)
        found.push_back(std::move(row));
    return found;
}

} // namespace engine
