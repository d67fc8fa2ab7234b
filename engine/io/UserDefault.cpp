#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* const logTag = "UserDefault";
const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Long enough for the host activity's single writes; short enough that a stuck writer is noticed.
const int busyTimeoutMilliseconds = 2000;
// Safety net for programs that never call checkpoint(): keeps the journal to a few megabytes.
const int writesBetweenCheckpoints = 1000;

std::unique_ptr<UserDefault> sharedInstance;
bool synchronousFullRequested = false;

bool isSynchronousFull() {
    const char* variable = std::getenv("ORVANTA_STORE_SYNC_FULL");
    return synchronousFullRequested || (variable && std::strcmp(variable, "1") == 0);
}

bool pathExists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Renames without ever replacing a file that is already there; false (errno set) when it cannot.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails the same way when the name is taken.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

std::string getTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a damaged store and its companions to "<path>.damaged-<time>[-N]". Returns the new name, or ""
// with *failure set when the main file could not be moved.
std::string moveAside(const std::string& path, std::string* failure) {
    const std::string base = path + ".damaged-" + getTimestamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool taken = pathExists(target);
        for (const char* suffix : companionSuffixes)
            taken = taken || pathExists(target + suffix);
        if (taken)
            continue;
        if (!moveWithoutReplacing(path, target)) {
            if (errno == EEXIST)
                continue;
            *failure = std::strerror(errno);
            return "";
        }
        // A journal left beside the fresh store would be replayed into it, so one that cannot follow
        // the damaged file is removed.
        for (const char* suffix : companionSuffixes) {
            std::string companion = path + suffix;
            if (pathExists(companion) && !moveWithoutReplacing(companion, target + suffix))
                unlink(companion.c_str());
        }
        return target;
    }
    *failure = "every moved-aside name is taken";
    return "";
}

// SQLite takes some tiny files for an empty database and would write over them, so the header is
// checked here first. A missing or empty file is a new store.
bool looksLikeDatabase(const std::string& path) {
    static const char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true;
    char header[sizeof magic];
    size_t length = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return length == 0 || (length == sizeof header && std::memcmp(header, magic, sizeof magic) == 0);
}

// Runs one statement to the end; the first column of the first row goes to *firstValue.
int runStatement(sqlite3* database, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return result;
    bool isFirstRow = true;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (isFirstRow && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        isFirstRow = false;
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!sharedInstance) {
        std::string error;
        std::optional<std::string> path = DataFolder::resolveSettingsPath(&error);
        if (path) {
            sharedInstance = openAt(*path);
        } else {
            Log::write(logTag, error + "; settings are kept in memory for this run");
            sharedInstance.reset(new UserDefault);
            sharedInstance->openInMemory();
        }
    }
    return sharedInstance.get();
}

void UserDefault::destroyInstance() {
    sharedInstance.reset();
}

std::unique_ptr<UserDefault> UserDefault::openAt(const std::string& path) {
    std::unique_ptr<UserDefault> store(new UserDefault);
    store->openFile(path);
    return store;
}

void UserDefault::setSynchronousFull(bool full) {
    synchronousFullRequested = full;
}

UserDefault::~UserDefault() {
    // A group still open when the store closes keeps its writes, as they would have without the group.
    if (transactionDepth > 0) {
        transactionDepth = 1;
        commitTransaction();
    }
    closeConnection(true);
}

UserDefault::OpenResult UserDefault::openConnection(const std::string& path, std::string* failure) {
    if (path != ":memory:" && !looksLikeDatabase(path)) {
        *failure = "not a database file";
        return OpenResult::damaged;
    }
    int result =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        *failure = database ? sqlite3_errmsg(database) : sqlite3_errstr(result);
        return OpenResult::failed;
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);

    // Damage shows as "not a database" or "corrupt" from the first statements; a database without our
    // table's shape ("no such column") is another program's file and is set aside the same way.
    auto classify = [&](int code, bool isSchemaStep) {
        *failure = sqlite3_errmsg(database);
        int primary = code & 0xff;
        bool isDamaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                         (isSchemaStep && primary == SQLITE_ERROR);
        return isDamaged ? OpenResult::damaged : OpenResult::failed;
    };

    // The check runs before anything writes, so a damaged file is moved aside exactly as it was found.
    std::string verdict;
    result = runStatement(database, "PRAGMA quick_check", &verdict);
    if (result != SQLITE_OK)
        return classify(result, false);
    if (verdict != "ok") {
        *failure = "integrity check: " + verdict;
        return OpenResult::damaged;
    }

    std::string journalMode;
    result = runStatement(database, "PRAGMA journal_mode=WAL", &journalMode);
    if (result != SQLITE_OK)
        return classify(result, false);
    if (journalMode != "wal" && path != ":memory:")
        Log::write(logTag, "settings file " + path + " runs with journal mode " + journalMode + ", not WAL");

    // NORMAL in WAL mode writes each commit to the journal without an fsync: the commit survives a
    // crash of the program, and only a power loss may drop the latest ones. The journal keeps up to 4 MB
    // after a checkpoint so that later commits overwrite it in place instead of growing the file.
    const char* synchronous = isSynchronousFull() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    const char* const settings[] = {synchronous, "PRAGMA wal_autocheckpoint=0",
                                    "PRAGMA journal_size_limit=4194304"};
    for (const char* sql : settings) {
        result = runStatement(database, sql);
        if (result != SQLITE_OK)
            return classify(result, false);
    }

    result = runStatement(
        database, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (result != SQLITE_OK)
        return classify(result, true);

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&selectStatement, "SELECT value FROM settings WHERE key = ?1"},
        {&upsertStatement, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
        {&deleteStatement, "DELETE FROM settings WHERE key = ?1"},
    };
    for (const auto& entry : statements) {
        result =
            sqlite3_prepare_v3(database, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (result != SQLITE_OK)
            return classify(result, true);
    }

    if (sqlite3_db_readonly(database, "main") == 1)
        Log::write(logTag, "settings file " + path + " is read-only; changes will not be saved");
    return OpenResult::opened;
}

void UserDefault::closeConnection(bool checkpointFirst) {
    for (sqlite3_stmt** statement : {&selectStatement, &upsertStatement, &deleteStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (!database)
        return;
    if (checkpointFirst)
        checkpoint();
    else
        // A damaged file must leave exactly as it was found: no checkpoint into it on close.
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(database);
    database = nullptr;
}

void UserDefault::openFile(const std::string& path) {
    std::string failure;
    OpenResult result = openConnection(path, &failure);
    if (result == OpenResult::opened) {
        filePath = path;
        return;
    }
    closeConnection(false);

    if (result == OpenResult::failed) {
        Log::write(logTag, "cannot open settings file " + path + " (" + failure +
                               "); settings are kept in memory for this run");
        openInMemory();
        return;
    }

    std::string moveFailure;
    std::string aside = moveAside(path, &moveFailure);
    if (aside.empty()) {
        Log::write(logTag, "settings file " + path + " is damaged (" + failure +
                               ") and cannot be moved aside (" + moveFailure +
                               "); settings are kept in memory for this run");
        openInMemory();
        return;
    }

    std::string freshFailure;
    if (openConnection(path, &freshFailure) == OpenResult::opened) {
        Log::write(logTag, "settings file " + path + " was damaged (" + failure + "); moved it to " + aside +
                               " and started a fresh store");
        filePath = path;
        return;
    }
    closeConnection(false);
    Log::write(logTag, "settings file " + path + " was damaged (" + failure + ") and moved to " + aside +
                           ", but a fresh store cannot be opened (" + freshFailure +
                           "); settings are kept in memory for this run");
    openInMemory();
}

void UserDefault::openInMemory() {
    filePath.clear();
    std::string failure;
    // Without even an in-memory database every read gives its default and writes do nothing.
    if (openConnection(":memory:", &failure) != OpenResult::opened)
        closeConnection(false);
}

sqlite3_stmt* UserDefault::findValue(const std::string& key) {
    if (!selectStatement)
        return nullptr;
    sqlite3_bind_text(selectStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int result = sqlite3_step(selectStatement);
    if (result == SQLITE_ROW)
        return selectStatement;
    if (result != SQLITE_DONE)
        logFailure("read", key);
    // Resetting ends the read transaction, so the next read sees other processes' commits.
    sqlite3_reset(selectStatement);
    return nullptr;
}

void UserDefault::runWrite(sqlite3_stmt* statement, const char* what, const std::string& key) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        logFailure(what, key);
    sqlite3_reset(statement);
    // A checkpoint waits for the group's commit: only committed frames can reach the database file.
    if (++writesSinceCheckpoint >= writesBetweenCheckpoints && transactionDepth == 0)
        checkpoint();
}

void UserDefault::beginTransaction() {
    if (transactionDepth++ > 0 || !database)
        return;
    // IMMEDIATE takes the write lock now, so the group never fails half-way on another writer.
    int result = runStatement(database, "BEGIN IMMEDIATE");
    if (result != SQLITE_OK)
        Log::write(logTag, std::string("cannot begin a transaction; the writes commit one by one: ") +
                               sqlite3_errmsg(database));
}

void UserDefault::commitTransaction() {
    if (transactionDepth == 0) {
        Log::write(logTag, "commit without a transaction; ignored");
        return;
    }
    if (--transactionDepth > 0 || !database || sqlite3_get_autocommit(database))
        return;
    if (runStatement(database, "COMMIT") != SQLITE_OK)
        Log::write(logTag, std::string("cannot commit the transaction: ") + sqlite3_errmsg(database));
}

void UserDefault::logFailure(const char* what, const std::string& key) {
    Log::write(logTag, std::string("cannot ") + what + " key \"" + key + "\": " + sqlite3_errmsg(database));
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row)
        return defaultValue;
    int value = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        if (stored >= INT_MIN && stored <= INT_MAX)
            value = static_cast<int>(stored);
    }
    sqlite3_reset(row);
    return value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    if (!upsertStatement)
        return;
    sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsertStatement, 2, value);
    runWrite(upsertStatement, "write", key);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row)
        return defaultValue;
    std::string value = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        value.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(row, 0));
    }
    sqlite3_reset(row);
    return value;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (!upsertStatement)
        return;
    sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsertStatement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    runWrite(upsertStatement, "write", key);
}

bool UserDefault::hasKey(const std::string& key) {
    sqlite3_stmt* row = findValue(key);
    if (!row)
        return false;
    sqlite3_reset(row);
    return true;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!deleteStatement)
        return;
    sqlite3_bind_text(deleteStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    runWrite(deleteStatement, "delete", key);
}

void UserDefault::checkpoint() {
    writesSinceCheckpoint = 0;
    if (!database || !isPersistent())
        return;
    int result = sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && (result & 0xff) != SQLITE_BUSY)
        Log::write(logTag, std::string("checkpoint failed: ") + sqlite3_errmsg(database));
}

} // namespace engine
