/*
 * Opens a SQLite connection for reading a store, choosing between two ways by whether a non-empty
 * journal lies beside the file. Without one, the file is opened in place through a read-only URI;
 * with one, both files are copied to a private folder and opened there for writing. Either way the
 * snapshot owns the connection and the folder, so its destructor also cleans up after an open that
 * failed half-way.
 */
#include "engine/io/StoreSnapshot.h"

#include "engine/io/StoreFileCheck.h"
#include "engine/io/TemporaryFolder.h"

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

const char* const journalSuffix = "-wal";

// An empty journal counts as none, since it holds no commits to replay.
bool hasJournal(const std::string& path) {
    std::error_code ignored;
    const std::string journal = path + journalSuffix;
    return fs::is_regular_file(journal, ignored) && fs::file_size(journal, ignored) > 0;
}

} // namespace

std::unique_ptr<StoreSnapshot> StoreSnapshot::open(const std::string& path, std::string* failure) {
    if (!hasJournal(path))
        return openMainFileOnly(path, failure);
    std::unique_ptr<StoreSnapshot> snapshot(new StoreSnapshot);
    if (!snapshot->copyWithJournal(path, failure))
        return nullptr;
    return snapshot;
}

std::unique_ptr<StoreSnapshot> StoreSnapshot::openMainFileOnly(const std::string& path,
                                                               std::string* failure) {
    std::unique_ptr<StoreSnapshot> snapshot(new StoreSnapshot);
    int result = sqlite3_open_v2(StoreFileCheck::makeUntouchedUri(path).c_str(), &snapshot->database,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite may hand back a handle even when opening fails; the destructor closes it as the
    // snapshot goes.
    if (result != SQLITE_OK) {
        *failure = sqlite3_errstr(result);
        return nullptr;
    }
    return snapshot;
}

bool StoreSnapshot::copyWithJournal(const std::string& path, std::string* failure) {
    std::optional<std::string> folder = TemporaryFolder::create("orvanta-store-copy", failure);
    if (!folder) {
        *failure = "no private folder for a copy with its journal: " + *failure;
        return false;
    }
    // Noted before anything is copied, so that each failure below still removes the folder.
    copyFolder = *folder;
    const std::string copy = copyFolder + "/settings.sqlite3";
    std::error_code error;
    fs::copy_file(path, copy, error);
    // SQLite finds a journal by the database's name plus this suffix, so the copies must keep
    // matching names. The -shm index is not needed: SQLite rebuilds it from the journal.
    if (!error)
        fs::copy_file(path + journalSuffix, copy + journalSuffix, error);
    if (error) {
        *failure = "cannot copy it with its journal: " + error.message();
        return false;
    }
    // A read-only file's copy keeps its permissions, and the journal is replayed only by a writer.
    for (const std::string& file : {copy, copy + journalSuffix})
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, error);
    int result = sqlite3_open_v2(copy.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK) {
        *failure = sqlite3_errstr(result);
        return false;
    }
    // The copy goes with the snapshot: folding its journal in on close would be wasted work.
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

StoreSnapshot::~StoreSnapshot() {
    // Closed before the folder goes, while the files it has open are still there; a null
    // connection is a no-op.
    sqlite3_close_v2(database);
    if (!copyFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(copyFolder, ignored);
    }
}

} // namespace engine
