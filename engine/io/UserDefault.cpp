#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/StoreFileCheck.h"
#include "engine/io/StoreRecovery.h"
#include "engine/io/StoreSnapshot.h"
#include "engine/io/TemporaryFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

const char* const logTag = "UserDefault";

// Long enough for the host activity's single writes; short enough that a stuck writer is noticed.
const int busyTimeoutMilliseconds = 2000;
// Safety net for programs that never call checkpoint(): keeps the journal to a few megabytes.
const int writesBetweenCheckpoints = 1000;

std::unique_ptr<UserDefault> sharedInstance;
bool synchronousFullRequested = false;
bool rollbackJournalRequested = false;

// Either source is enough, so setSynchronousFull(false) does not cancel the environment. Only the
// exact text "1" counts: "true" or "01" leave the setting off.
bool isSynchronousFull() {
    const char* variable = std::getenv("ORVANTA_STORE_SYNC_FULL");
    return synchronousFullRequested || (variable && std::strcmp(variable, "1") == 0);
}

} // namespace

// A failed open still leaves a store in sharedInstance, so the reason is logged once and later
// calls return the same store in memory without trying the file again.
UserDefault* UserDefault::getInstance() {
    if (!sharedInstance) {
        std::string failure;
        if (!openInstance(&failure))
            Log::write(logTag, failure + "; settings are kept in memory for this run");
    }
    return sharedInstance.get();
}

// Replacing sharedInstance destroys a store opened earlier, which commits its open group and
// closes its connection before the path is opened again. Pointers taken from getInstance() before
// this call are dangling afterwards.
bool UserDefault::openInstance(std::string* failure) {
    sharedInstance.reset(new UserDefault);
    std::optional<std::string> path = DataFolder::resolveSettingsPath(failure);
    if (!path) {
        sharedInstance->openInMemory();
        return false;
    }
    return sharedInstance->openFile(*path, failure);
}

// A missing file counts as success with an empty store, since there is nothing to copy. An
// unresolved path or something other than a regular file gives false, also with an empty store.
bool UserDefault::openInstanceCopy(std::string* failure) {
    sharedInstance.reset(new UserDefault);
    std::optional<std::string> path = DataFolder::resolveSettingsPath(failure);
    // Without a path nothing is inspected; the default Inspection only fills the variable, and the
    // test below stops at the missing path first.
    StoreFileCheck::Inspection file = path ? StoreFileCheck::inspect(*path) : StoreFileCheck::Inspection{};
    if (!path || !file.exists || !file.isRegular) {
        sharedInstance->openInMemory();
        if (path && file.exists)
            *failure = "cannot read settings file " + *path + " (it is not a regular file)";
        return path && !file.exists;
    }
    return sharedInstance->copyIntoMemory(*path, failure);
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

void UserDefault::setRollbackJournal(bool rollback) {
    rollbackJournalRequested = rollback;
}

UserDefault::~UserDefault() {
    // A group still open when the store closes keeps its writes, as they would have without the group.
    if (transactionDepth > 0) {
        transactionDepth = 1;
        commitTransaction();
    }
    if (failedWriteCount > 1)
        Log::format(logTag, "%d writes could not be saved since the store opened", failedWriteCount);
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
        return StoreFileCheck::classifyFailure(database, code, failure) == StoreFileCheck::Judgement::damaged
                   ? OpenResult::damaged
                   : OpenResult::failed;
    };
    // The journal may hold pages the untouched reading did not see.
    std::string verdict;
    result = StoreFileCheck::runStatement(database, "PRAGMA quick_check", &verdict);
    if (result != SQLITE_OK)
        return classify(result);
    if (verdict != "ok") {
        *failure = "integrity check: " + verdict;
        return OpenResult::damaged;
    }

    // Switching a WAL store to the rollback journal checkpoints it and removes its -wal and -shm.
    const char* wantedMode = rollbackJournalRequested ? "delete" : "wal";
    std::string journalMode;
    result = StoreFileCheck::runStatement(
        database, (std::string("PRAGMA journal_mode=") + wantedMode).c_str(), &journalMode);
    if (result != SQLITE_OK)
        return classify(result);
    writesFileOnCommit = journalMode == "delete";
    if (journalMode != wantedMode && path != ":memory:")
        Log::write(logTag, "settings file " + path + " runs with journal mode " + journalMode + ", not " +
                               wantedMode);
    result = prepareStore();
    if (result != SQLITE_OK)
        return classify(result);

    // A store that cannot take writes (a companion it cannot write, a full or read-only file system)
    // would drop every change with only a log line: one write transaction tells before the game starts.
    result = StoreFileCheck::runStatement(database, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK)
        result = StoreFileCheck::runStatement(database, "ROLLBACK");
    if (result != SQLITE_OK) {
        *failure = std::string("it cannot take writes: ") + sqlite3_errmsg(database);
        return OpenResult::failed;
    }
    return OpenResult::opened;
}

// The order matters: the table must exist before the statements are prepared, because SQLite
// resolves table names while preparing. After an early return some statements may be set and
// others null; closeConnection copes with both.
int UserDefault::prepareStore() {
    // NORMAL in WAL mode writes each commit to the journal without an fsync: the commit survives a
    // crash of the program, and only a power loss may drop the latest ones. The journal keeps up to 4 MB
    // after a checkpoint so that later commits overwrite it in place instead of growing the file.
    const char* synchronous = isSynchronousFull() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    const std::string createTable = std::string("CREATE TABLE IF NOT EXISTS ") + StoreFileCheck::storeTable;
    // Turning off SQLite's automatic checkpoint leaves the timing to checkpoint(), so a single
    // write does not pay for copying the journal at a moment SQLite picks.
    const char* const settings[] = {synchronous, "PRAGMA wal_autocheckpoint=0",
                                    "PRAGMA journal_size_limit=4194304", createTable.c_str()};
    for (const char* sql : settings) {
        int result = StoreFileCheck::runStatement(database, sql);
        if (result != SQLITE_OK)
            return result;
    }

    // Each entry points at the member that receives the statement. The key is the primary key, so
    // the upsert replaces the row of a key already stored and a key never has two rows.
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

// May be called repeatedly and on a half-opened store: finalizing null does nothing, and the
// pointers are cleared. Callers that want the checkpoint must leave filePath set until this
// returns, since checkpoint() skips a store without one.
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

// Sorts the path into cases, and the order counts: not a regular file, unreadable, damaged,
// read-only, then a normal open. False means the store is in memory; true means the file is open
// or, for a read-only file, that its copy is.
bool UserDefault::openFile(const std::string& path, std::string* failure) {
    const std::string unusable = "cannot open settings file " + path;
    StoreFileCheck::Inspection file = StoreFileCheck::inspect(path);
    if (file.exists && !file.isRegular) {
        *failure = unusable + " (it is not a regular file)";
        openInMemory();
        return false;
    }
    std::string reason;
    StoreFileCheck::Judgement judgement = StoreFileCheck::Judgement::accepted;
    // A missing or zero-byte file has nothing to judge. It stays accepted, and openConnection
    // turns it into a new store.
    if (file.exists && file.size > 0) {
        judgement = StoreFileCheck::judge(path, &reason);
    }
    if (judgement == StoreFileCheck::Judgement::unreadable) {
        *failure = unusable + " (" + reason + ")";
        openInMemory();
        return false;
    }
    // Tested before writability, so a damaged file is moved aside even when it is read-only
    // instead of being copied into memory.
    if (judgement == StoreFileCheck::Judgement::damaged)
        return replaceDamagedFile(path, file.companions, reason, failure);
    if (file.exists && !file.isWritable)
        return openReadOnlyCopy(path, failure);

    // Has to come before the connection, which starts using the journal companions as soon as it
    // reads the file.
    StoreFileCheck::matchCompanionPermissions(path, file);
    OpenResult result = openConnection(path, &reason);
    if (result == OpenResult::opened) {
        noteOpenedFile(path);
        return true;
    }
    // Closes without a checkpoint so that the file can be moved or removed with nothing more
    // written into it. Damage can still turn up at this point because openConnection reads the
    // file together with its journal.
    closeConnection(false);
    if (result == OpenResult::damaged)
        return replaceDamagedFile(path, file.companions, reason, failure);
    // A start that cannot write (a full disk) leaves no empty store behind for the next one to find.
    if (!file.exists)
        removeCreatedFiles(path);
    *failure = unusable + " (" + reason + ")";
    openInMemory();
    return false;
}

// Called only when no file existed before the open and after the connection is closed, so it
// cannot delete a store that was already there. Results are ignored because a companion may never
// have been made.
void UserDefault::removeCreatedFiles(const std::string& path) {
    std::remove(path.c_str());
    for (const char* suffix : StoreFileCheck::companionSuffixes)
        std::remove((path + suffix).c_str());
}

void UserDefault::noteOpenedFile(const std::string& path) {
    filePath = path;
    noteFileAsWritten();
}

void UserDefault::noteFileAsWritten() {
    struct stat status {};
    if (filePath.empty() || stat(filePath.c_str(), &status) != 0)
        return;
    fileDevice = uint64_t(status.st_dev);
    fileInode = uint64_t(status.st_ino);
    fileSize = int64_t(status.st_size);
    fileModified = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

UserDefault::FileFate UserDefault::checkFileFate() const {
    if (filePath.empty())
        return FileFate::kept;
    struct stat status {};
    if (stat(filePath.c_str(), &status) != 0)
        return FileFate::gone;
    // The store writes its file only at its own checkpoints (automatic ones are off): any other change
    // is another program's.
    const int64_t modified = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    bool same = uint64_t(status.st_dev) == fileDevice && uint64_t(status.st_ino) == fileInode &&
                int64_t(status.st_size) == fileSize && modified == fileModified;
    return same ? FileFate::kept : FileFate::replaced;
}

bool UserDefault::replaceDamagedFile(const std::string& path, const std::vector<std::string>& companions,
                                     const std::string& damage, std::string* failure) {
    // Read before anything moves, so the file leaves exactly as it was found.
    std::vector<StoreRecovery::Row> rows = StoreRecovery::readRows(path);
    const std::string damaged = "settings file " + path + " is damaged (" + damage + "); " +
                                std::to_string(rows.size()) + " of its settings could still be read";
    // The damaged file stays where it is until a fresh file holds what it gave, so that a full disk
    // costs nothing: the next start with room tries again.
    const std::string fresh = path + ".recovering";
    removeCreatedFiles(fresh);
    std::string reason;
    if (!StoreRecovery::writeFreshStore(fresh, rows, &reason)) {
        *failure = damaged + ", but no fresh store can be made (" + reason + "); it stays where it is";
        openInMemory();
        return false;
    }
    std::string aside = StoreFileCheck::moveAside(path, companions, &reason);
    if (aside.empty()) {
        removeCreatedFiles(fresh);
        *failure = damaged + ", but it cannot be moved aside (" + reason + ")";
        openInMemory();
        return false;
    }
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        *failure = damaged + "; it was moved to " + aside + ", but the fresh store " + fresh +
                   " holding them cannot take its place (" + std::strerror(errno) + ")";
        openInMemory();
        return false;
    }
    if (openConnection(path, &reason) != OpenResult::opened) {
        closeConnection(false);
        *failure = damaged + "; it was moved to " + aside +
                   " and a fresh store holds them, but it cannot be opened (" + reason + ")";
        openInMemory();
        return false;
    }
    noteOpenedFile(path);
    recoveredRowCount = int(rows.size());
    Log::write(logTag, damaged + "; moved it to " + aside + " and started a fresh store with them");
    return true;
}

// Returns true although nothing will be saved: filePath stays empty, so isPersistent() is how a
// caller can tell.
bool UserDefault::openReadOnlyCopy(const std::string& path, std::string* failure) {
    if (!copyIntoMemory(path, failure))
        return false;
    Log::write(logTag,
               "settings file " + path +
                   " is read-only: it is read as it is, and settings are kept in memory for this run");
    return true;
}

bool UserDefault::copyIntoMemory(const std::string& path, std::string* failure) {
    closeConnection(false);
    filePath.clear();
    std::string reason;
    std::unique_ptr<StoreSnapshot> source = StoreSnapshot::open(path, &reason);
    int result =
        source ? sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE, nullptr) : SQLITE_CANTOPEN;
    if (result == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(database, "main", source->getDatabase(), "main");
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
    if (result != SQLITE_OK) {
        if (source)
            reason = sqlite3_errstr(result);
        *failure = "cannot read settings file " + path + " (" + reason + ")";
        openInMemory();
        return false;
    }
    return true;
}

// The common fallback. It first drops whatever connection an earlier attempt left, and clearing
// filePath keeps checkpoint() and isFileGone() from acting on a file no longer in use.
void UserDefault::openInMemory() {
    closeConnection(false);
    filePath.clear();
    std::string failure;
    // Without even an in-memory database every read gives its default and writes do nothing.
    if (openConnection(":memory:", &failure) != OpenResult::opened)
        closeConnection(false);
}

// On a hit the statement stays on its row with the read transaction open, so callers copy the
// value out and then reset it. On a miss or an error it is already reset.
sqlite3_stmt* UserDefault::findValue(const std::string& key) {
    if (!selectStatement)
        return nullptr;
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so key must stay
    // unchanged until the statement is reset. The next call binds a new key over it.
    sqlite3_bind_text(selectStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int result = sqlite3_step(selectStatement);
    if (result == SQLITE_ROW)
        return selectStatement;
    // SQLITE_DONE just means that the key has no row, which is normal and not logged.
    if (result != SQLITE_DONE)
        logFailure("read", key);
    // Resetting ends the read transaction, so the next read sees other processes' commits.
    sqlite3_reset(selectStatement);
    return nullptr;
}

void UserDefault::runWrite(sqlite3_stmt* statement, const char* what, const std::string& key) {
    if (!statement)
        return;
    if (sqlite3_step(statement) != SQLITE_DONE)
        noteFailedWrite(std::string("cannot ") + what + " key \"" + key + "\": " + sqlite3_errmsg(database));
    sqlite3_reset(statement);
    if (transactionDepth == 0)
        noteCommit();
    // A checkpoint waits for the group's commit: only committed frames can reach the database file.
    if (++writesSinceCheckpoint >= writesBetweenCheckpoints && transactionDepth == 0)
        checkpoint();
}

// The depth rises even without a database or when BEGIN fails, so each call still needs its
// commitTransaction. Only the step from 0 to 1 starts a transaction; from 1 to 2 just joins it.
void UserDefault::beginTransaction() {
    if (transactionDepth++ > 0 || !database)
        return;
    // IMMEDIATE takes the write lock now, so the group never fails half-way on another writer.
    int result = StoreFileCheck::runStatement(database, "BEGIN IMMEDIATE");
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
    if (StoreFileCheck::runStatement(database, "COMMIT") != SQLITE_OK) {
        noteFailedWrite(std::string("cannot commit the transaction: ") + sqlite3_errmsg(database));
        // A commit that failed on a full disk may leave the group open: it is dropped, so that later
        // writes commit on their own again.
        if (!sqlite3_get_autocommit(database))
            StoreFileCheck::runStatement(database, "ROLLBACK");
    }
    noteCommit();
}

void UserDefault::noteCommit() {
    ++commitCount;
    // With the rollback journal each commit writes the file itself: the store's own change, not another
    // program's.
    if (writesFileOnCommit)
        noteFileAsWritten();
}

void UserDefault::noteFailedWrite(const std::string& line) {
    // A full disk fails every write from then on: the first says why, the rest are counted.
    if (++failedWriteCount == 1)
        Log::write(logTag, line + " (later failures are counted, not logged)");
}

// Must follow the failing call directly, before another call on the connection replaces the
// message.
void UserDefault::logFailure(const char* what, const std::string& key) {
    Log::write(logTag, std::string("cannot ") + what + " key \"" + key + "\": " + sqlite3_errmsg(database));
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row)
        return defaultValue;
    int value = defaultValue;
    // The kind is tested before the value is read, because SQLite would otherwise convert: the
    // text "12" would come back as 12.
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        // A stored 3000000000 is above INT_MAX, 2147483647, and gives the default instead of a
        // wrapped number.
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
        // The text is fetched before its length, so the byte count belongs to the UTF-8 form. The
        // copy must be made before the reset, which ends the pointer's life; using the length
        // keeps zero bytes inside the text.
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
    // The length is passed, so a text with a zero byte is stored whole. An empty text is stored as
    // a row of its own, and hasKey() then gives true.
    sqlite3_bind_text(upsertStatement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    runWrite(upsertStatement, "write", key);
}

// Asks only whether a row exists, whatever its kind: a key holding text gives true here while
// getIntegerForKey returns its default.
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
    // Deleting a key that has no row succeeds and still counts as a write.
    runWrite(deleteStatement, "delete", key);
}

// Uses a statement of its own, finalized before returning, so the shared select is not disturbed.
// If the reading stops on an error, the rows gathered so far are returned and a line is logged.
std::vector<UserDefault::Row> UserDefault::getAllRows() {
    std::vector<Row> rows;
    sqlite3_stmt* statement = nullptr;
    if (!database || sqlite3_prepare_v2(database, "SELECT key, value FROM settings ORDER BY key", -1,
                                        &statement, nullptr) != SQLITE_OK) {
        logFailure("list", "*");
        return rows;
    }
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        // SQLite allows NULL in a primary key that is not an integer key, and such a row has no
        // name to list it under.
        if (!key)
            continue;
        Row row{std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0)), {}};
        int kind = sqlite3_column_type(statement, 1);
        if (kind == SQLITE_INTEGER) {
            row.value = static_cast<int64_t>(sqlite3_column_int64(statement, 1));
        } else if (kind == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(statement, 1);
            row.value = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                    sqlite3_column_bytes(statement, 1));
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (result != SQLITE_DONE)
        logFailure("list", "*");
    sqlite3_finalize(statement);
    return rows;
}

void UserDefault::deleteAllRows() {
    if (!database)
        return;
    if (StoreFileCheck::runStatement(database, "DELETE FROM settings") != SQLITE_OK)
        logFailure("delete", "*");
    if (transactionDepth == 0)
        noteCommit();
}

bool UserDefault::copyTo(const std::string& path, std::string* failure) {
    if (!database) {
        *failure = "the store is not open";
        return false;
    }
    if (StoreFileCheck::inspect(path).exists) {
        *failure = path + " already exists";
        return false;
    }
    // SQLite opens no path of more than 512 bytes, and the copy's name is longer than the store's: the
    // copy is made in a private folder and moved into place.
    std::optional<std::string> folder = TemporaryFolder::create("orvanta-store-copy", failure);
    if (!folder)
        return false;
    const std::string made = *folder + "/copy.sqlite3";
    sqlite3* target = nullptr;
    int result = sqlite3_open_v2(made.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", database, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            result = sqlite3_backup_finish(copy);
        } else {
            result = sqlite3_errcode(target);
        }
    }
    if (result != SQLITE_OK)
        *failure = target ? sqlite3_errmsg(target) : sqlite3_errstr(result);
    sqlite3_close_v2(target);
    std::error_code moveFailure;
    if (result == SQLITE_OK && std::rename(made.c_str(), path.c_str()) != 0) {
        // Another file system: copied, never over a file that took the name meanwhile.
        std::filesystem::copy_file(made, path, moveFailure);
        if (moveFailure)
            *failure = moveFailure.message();
    }
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
    return result == SQLITE_OK && !moveFailure;
}

void UserDefault::checkpoint() {
    writesSinceCheckpoint = 0;
    if (!database || !isPersistent())
        return;
    int result = sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    noteFileAsWritten();
    if (result != SQLITE_OK && (result & 0xff) != SQLITE_BUSY)
        Log::write(logTag, std::string("checkpoint failed: ") + sqlite3_errmsg(database));
}

} // namespace engine
