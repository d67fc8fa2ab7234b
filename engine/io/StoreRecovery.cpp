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
    // Where no copy can be made (a full disk), what the main file holds still beats nothing.
    if (!snapshot)
        snapshot = StoreSnapshot::openMainFileOnly(path, &unreadable);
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

bool StoreRecovery::writeFreshStore(const std::string& path, const std::vector<Row>& rows,
                                    std::string* failure) {
    sqlite3* fresh = nullptr;
    sqlite3_stmt* insert = nullptr;
    const std::string createTable = std::string("CREATE TABLE ") + StoreFileCheck::storeTable;
    // A rollback journal, deleted at the commit: the file holds every row on its own.
    int result = sqlite3_open_v2(path.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK)
        result = StoreFileCheck::runStatement(fresh, "BEGIN");
    if (result == SQLITE_OK)
        result = StoreFileCheck::runStatement(fresh, createTable.c_str());
    if (result == SQLITE_OK)
        result = sqlite3_prepare_v2(fresh, "INSERT INTO settings (key, value) VALUES (?1, ?2)", -1, &insert,
                                    nullptr);
    for (size_t i = 0; result == SQLITE_OK && i < rows.size(); ++i) {
        const Row& row = rows[i];
        sqlite3_bind_text(insert, 1, row.key.data(), int(row.key.size()), SQLITE_STATIC);
        if (const int64_t* number = std::get_if<int64_t>(&row.value)) {
            sqlite3_bind_int64(insert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(row.value);
            sqlite3_bind_text(insert, 2, text.data(), int(text.size()), SQLITE_STATIC);
        }
        result = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(fresh);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (result == SQLITE_OK)
        result = StoreFileCheck::runStatement(fresh, "COMMIT");
    if (result != SQLITE_OK)
        *failure = fresh ? sqlite3_errmsg(fresh) : sqlite3_errstr(result);
    sqlite3_close_v2(fresh);
    if (result != SQLITE_OK) {
        std::remove(path.c_str());
        std::remove((path + "-journal").c_str());
    }
    return result == SQLITE_OK;
}

} // namespace engine
