#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"

#include <algorithm>
#include <cctype>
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
#include <vector>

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
#ifdef __EMSCRIPTEN__
    // The page's file system has one program on one thread: nothing can take the name in between.
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails the same way when the name is taken.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
#endif
}

std::string getTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a damaged store and its own companions (those that were beside it before the store looked at
// it) to "<path>.damaged-<time>[-N]". Returns the new name, or "" with *failure set when the main file
// could not be moved.
std::string moveAside(const std::string& path, const std::vector<std::string>& ownCompanions,
                      std::string* failure) {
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
        // the damaged file, or that the check itself left, is removed.
        for (const char* suffix : companionSuffixes) {
            std::string companion = path + suffix;
            bool isOwn = std::find(ownCompanions.begin(), ownCompanions.end(), suffix) != ownCompanions.end();
            if (pathExists(companion) && (!isOwn || !moveWithoutReplacing(companion, target + suffix)))
                unlink(companion.c_str());
        }
        return target;
    }
    *failure = "every moved-aside name is taken";
    return "";
}

// What the open path learns about the file before SQLite sees it.
struct StoreFile {
    bool exists = false;
    bool isRegular = false;
    bool isWritable = false;
    off_t size = 0;
    mode_t permissions = 0;
    // The -wal/-shm/-journal files beside it at that moment: the only companions it may leave with.
    std::vector<std::string> companions;
};

StoreFile inspectFile(const std::string& path) {
    StoreFile file;
    struct stat status;
    // stat, not open: opening a FIFO for reading would wait for a writer forever.
    if (stat(path.c_str(), &status) != 0)
        return file;
    file.exists = true;
    file.isRegular = S_ISREG(status.st_mode);
    file.isWritable = access(path.c_str(), W_OK) == 0;
    file.size = status.st_size;
    file.permissions = status.st_mode & 07777;
    for (const char* suffix : companionSuffixes)
        if (pathExists(path + suffix))
            file.companions.push_back(suffix);
    return file;
}

enum class Judgement { accepted, damaged, unreadable };

// SQLite takes some tiny files for an empty database and would write over them, and a file whose write
// version is above 2 opens read-only, so the header is judged here first; *failure says what is wrong.
Judgement judgeHeader(const std::string& path, std::string* failure) {
    static const char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const size_t headerSize = 100;
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *failure = std::string("cannot read it: ") + std::strerror(errno);
        return Judgement::unreadable;
    }
    unsigned char header[headerSize];
    ssize_t length = pread(descriptor, header, headerSize, 0);
    close(descriptor);
    if (length != ssize_t(headerSize) || std::memcmp(header, magic, sizeof magic) != 0) {
        *failure = "not a database file";
        return Judgement::damaged;
    }
    // Bytes 18 and 19: the versions a program needs to write and to read the file (1 rollback, 2 WAL).
    for (int offset : {18, 19}) {
        if (header[offset] != 1 && header[offset] != 2) {
            *failure = "file format version " + std::to_string(header[offset]) + " at byte " +
                       std::to_string(offset);
            return Judgement::damaged;
        }
    }
    return Judgement::accepted;
}

// An SQLite URI that reads the main file as it lies on disk: no locks, no journal, no companion files
// created, nothing written.
std::string makeUntouchedUri(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri + "?immutable=1";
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

// The one table of the store; SQLite keeps its text as "CREATE TABLE " and this.
const std::string storeTable = "settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// *verdict is "" when the database holds nothing yet or the store's exact table; else why it is another
// program's file. Objects beside the store's table (a tool's log table and trigger) change nothing the
// store relies on and are left alone.
int checkSchema(sqlite3* database, std::string* verdict) {
    sqlite3_stmt* statement = nullptr;
    int result =
        sqlite3_prepare_v2(database, "SELECT type, name, sql FROM sqlite_master", -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return result;
    std::string other;
    bool hasStoreTable = false;
    verdict->clear();
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        auto column = [statement](int index) {
            const unsigned char* text = sqlite3_column_text(statement, index);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        if (column(0) == "table" && column(1) == "settings") {
            hasStoreTable = column(2) == "CREATE TABLE " + storeTable;
            if (!hasStoreTable)
                *verdict = "its settings table is not the store's (" + column(2) + ")";
        } else if (other.empty()) {
            other = column(0) + " \"" + column(1) + "\"";
        }
    }
    sqlite3_finalize(statement);
    if (verdict->empty() && !hasStoreTable && !other.empty())
        *verdict = "it holds " + other + " and no settings table";
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Damage shows as "not a database" or "corrupt" from the first statements.
Judgement classifyFailure(sqlite3* database, int code, std::string* failure) {
    *failure = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Judgement::damaged : Judgement::unreadable;
}

// Judges the file's pages and tables without changing a byte of it or creating anything beside it.
Judgement judgeContent(const std::string& path, std::string* failure) {
    sqlite3* reader = nullptr;
    int result = sqlite3_open_v2(makeUntouchedUri(path).c_str(), &reader,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Judgement judgement = Judgement::accepted;
    std::string verdict;
    if (result != SQLITE_OK) {
        judgement = classifyFailure(reader, result, failure);
    } else if ((result = runStatement(reader, "PRAGMA quick_check", &verdict)) != SQLITE_OK) {
        judgement = classifyFailure(reader, result, failure);
    } else if (verdict != "ok") {
        *failure = "integrity check: " + verdict;
        judgement = Judgement::damaged;
    } else if ((result = checkSchema(reader, &verdict)) != SQLITE_OK) {
        judgement = classifyFailure(reader, result, failure);
    } else if (!verdict.empty()) {
        *failure = "not the settings store: " + verdict;
        judgement = Judgement::damaged;
    }
    sqlite3_close_v2(reader);
    return judgement;
}

// Companions left by an earlier run with other permissions than the store (a run against a read-only
// store leaves a read-only -shm) would keep the store from taking writes: they get the store's.
void matchCompanionPermissions(const std::string& path, const StoreFile& file) {
    for (const std::string& suffix : file.companions) {
        std::string companion = path + suffix;
        struct stat status;
        if (stat(companion.c_str(), &status) != 0 || (status.st_mode & 07777) == file.permissions)
            continue;
        if (chmod(companion.c_str(), file.permissions) == 0)
            Log::write(logTag, "gave " + companion + " the permissions of the settings file");
    }
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!sharedInstance) {
        std::string failure;
        if (!openInstance(&failure))
            Log::write(logTag, failure + "; settings are kept in memory for this run");
    }
    return sharedInstance.get();
}

bool UserDefault::openInstance(std::string* failure) {
    sharedInstance.reset(new UserDefault);
    std::optional<std::string> path = DataFolder::resolveSettingsPath(failure);
    if (!path) {
        sharedInstance->openInMemory();
        return false;
    }
    return sharedInstance->openFile(*path, failure);
}

void UserDefault::destroyInstance() {
    sharedInstance.reset();
}

std::unique_ptr<UserDefault> UserDefault::openAt(const std::string& path) {
    std::unique_ptr<UserDefault> store(new UserDefault);
    std::string failure;
    if (!store->openFile(path, &failure))
        Log::write(logTag, failure + "; settings are kept in memory for this run");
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
    int result =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        *failure = database ? sqlite3_errmsg(database) : sqlite3_errstr(result);
        return OpenResult::failed;
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);

    auto classify = [&](int code) {
        return classifyFailure(database, code, failure) == Judgement::damaged ? OpenResult::damaged
                                                                              : OpenResult::failed;
    };
    // The journal may hold pages the untouched reading did not see.
    std::string verdict;
    result = runStatement(database, "PRAGMA quick_check", &verdict);
    if (result != SQLITE_OK)
        return classify(result);
    if (verdict != "ok") {
        *failure = "integrity check: " + verdict;
        return OpenResult::damaged;
    }

    std::string journalMode;
    result = runStatement(database, "PRAGMA journal_mode=WAL", &journalMode);
    if (result != SQLITE_OK)
        return classify(result);
    if (journalMode != "wal" && path != ":memory:")
        Log::write(logTag, "settings file " + path + " runs with journal mode " + journalMode + ", not WAL");
    result = prepareStore();
    if (result != SQLITE_OK)
        return classify(result);

    // A store that cannot take writes (a companion it cannot write, a full or read-only file system)
    // would drop every change with only a log line: one write transaction tells before the game starts.
    result = runStatement(database, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK)
        result = runStatement(database, "ROLLBACK");
    if (result != SQLITE_OK) {
        *failure = std::string("it cannot take writes: ") + sqlite3_errmsg(database);
        return OpenResult::failed;
    }
    return OpenResult::opened;
}

int UserDefault::prepareStore() {
    // NORMAL in WAL mode writes each commit to the journal without an fsync: the commit survives a
    // crash of the program, and only a power loss may drop the latest ones. The journal keeps up to 4 MB
    // after a checkpoint so that later commits overwrite it in place instead of growing the file.
    const char* synchronous = isSynchronousFull() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    const std::string createTable = "CREATE TABLE IF NOT EXISTS " + storeTable;
    const char* const settings[] = {synchronous, "PRAGMA wal_autocheckpoint=0",
                                    "PRAGMA journal_size_limit=4194304", createTable.c_str()};
    for (const char* sql : settings) {
        int result = runStatement(database, sql);
        if (result != SQLITE_OK)
            return result;
    }

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&selectStatement, "SELECT value FROM settings WHERE key = ?1"},
        {&upsertStatement, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
        {&deleteStatement, "DELETE FROM settings WHERE key = ?1"},
    };
    for (const auto& entry : statements) {
        int result =
            sqlite3_prepare_v3(database, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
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

bool UserDefault::openFile(const std::string& path, std::string* failure) {
    const std::string unusable = "cannot open settings file " + path;
    StoreFile file = inspectFile(path);
    if (file.exists && !file.isRegular) {
        *failure = unusable + " (it is not a regular file)";
        openInMemory();
        return false;
    }
    std::string reason;
    Judgement judgement = Judgement::accepted;
    if (file.exists && file.size > 0) {
        judgement = judgeHeader(path, &reason);
        if (judgement == Judgement::accepted)
            judgement = judgeContent(path, &reason);
    }
    if (judgement == Judgement::unreadable) {
        *failure = unusable + " (" + reason + ")";
        openInMemory();
        return false;
    }
    if (judgement == Judgement::damaged)
        return replaceDamagedFile(path, file.companions, reason, failure);
    if (file.exists && !file.isWritable)
        return openReadOnlyCopy(path, failure);

    matchCompanionPermissions(path, file);
    OpenResult result = openConnection(path, &reason);
    if (result == OpenResult::opened) {
        filePath = path;
        return true;
    }
    closeConnection(false);
    if (result == OpenResult::damaged)
        return replaceDamagedFile(path, file.companions, reason, failure);
    *failure = unusable + " (" + reason + ")";
    openInMemory();
    return false;
}

bool UserDefault::replaceDamagedFile(const std::string& path, const std::vector<std::string>& companions,
                                     const std::string& damage, std::string* failure) {
    std::string moveFailure;
    std::string aside = moveAside(path, companions, &moveFailure);
    if (aside.empty()) {
        *failure = "settings file " + path + " is damaged (" + damage + ") and cannot be moved aside (" +
                   moveFailure + ")";
        openInMemory();
        return false;
    }

    std::string freshFailure;
    if (openConnection(path, &freshFailure) == OpenResult::opened) {
        Log::write(logTag, "settings file " + path + " was damaged (" + damage + "); moved it to " + aside +
                               " and started a fresh store");
        filePath = path;
        return true;
    }
    closeConnection(false);
    *failure = "settings file " + path + " was damaged (" + damage + ") and moved to " + aside +
               ", but a fresh store cannot be opened (" + freshFailure + ")";
    openInMemory();
    return false;
}

bool UserDefault::openReadOnlyCopy(const std::string& path, std::string* failure) {
    closeConnection(false);
    filePath.clear();
    sqlite3* source = nullptr;
    int result = sqlite3_open_v2(makeUntouchedUri(path).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(database, "main", source, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            result = sqlite3_backup_finish(copy);
        } else {
            result = sqlite3_errcode(database);
        }
    }
    // The copy may be of an empty file: the table is made here if it has none.
    if (result == SQLITE_OK)
        result = prepareStore();
    std::string reason = sqlite3_errstr(result);
    sqlite3_close_v2(source);
    if (result != SQLITE_OK) {
        *failure = "cannot read settings file " + path + " (" + reason + ")";
        openInMemory();
        return false;
    }
    Log::write(logTag,
               "settings file " + path +
                   " is read-only: it is read as it is, and settings are kept in memory for this run");
    return true;
}

void UserDefault::openInMemory() {
    closeConnection(false);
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
    if (transactionDepth == 0)
        ++commitCount;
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
    ++commitCount;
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
