#pragma once

#include "engine/io/StoreRecovery.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's settings store: integer and text values by key, kept in one SQLite file in the data folder
// so that every write survives a crash the moment it returns. Game code reaches it through getInstance().
//
// File: table settings(key TEXT PRIMARY KEY, value) holding INTEGER or TEXT values, WAL journal (unless
// setRollbackJournal). Each write is its own committed transaction; synchronous=NORMAL (a power loss may
// drop the last commits, never corrupt the file) unless ORVANTA_STORE_SYNC_FULL=1 is in the environment or
// setSynchronousFull(true) was called before the store opened. Values are never cached: another process (the
// host activity, the sqlite3 shell) may write the file and the next read sees it. A write waits up to two
// seconds for another writer.
//
// Kinds do not convert: a text read as an integer, or an integer read as text, reads as missing and gives
// the default; so does an integer outside the range of int. A file is judged before anything changes it:
// one that is not the store's (not a database, damaged, an unknown format version, a settings table of
// another shape, or other tables and no settings table) is moved aside exactly as found as
// "<file>.damaged-YYYYmmdd-HHMMSS[-N]" with the -wal/-shm companions it had, one log line says so, and a
// fresh store is opened. Other programs' objects beside the store's exact table are left alone. A
// read-only file is read into memory with what its journal holds (StoreSnapshot), changing nothing and
// creating nothing beside it; companions with other permissions than the file are given the file's. When the
// file cannot be the store (not a regular file, unreadable, a path SQLite cannot open, a store that cannot
// take one write transaction) the store lives in memory for the rest of the process; openAt and getInstance
// log one line, openInstance hands the reason back. A failing statement logs one line and the call gives the
// default.
//
// Checkpoints never run on the write path: the application calls checkpoint() at quiet moments (going to
// the background, every few seconds) and the store checkpoints when it closes. As a safety net for programs
// that never call it, a passive checkpoint also runs after every 1000 writes.
//
// One thread at a time (the main thread in the game).
class UserDefault {
public:
    // The store in the data folder (DataFolder), opened on first use. Owned by the class.
    static UserDefault* getInstance();
    // Opens the shared store now (the program does, before anything reads it). False, with the reason in
    // *failure and no log line, when the data folder's file cannot be the store: the store then lives in
    // memory. A read-only file is the player's choice and opens (in memory, read as it is).
    static bool openInstance(std::string* failure);
    // Opens the shared store as a copy in memory of the data folder's file, which stays exactly as it
    // is: a run that must not change the player's saved state (the event preview, an export). No file is made
    // when there is none. False, with the reason in *failure, when the file cannot be read (not a regular
    // file, not a database); the copy is then empty.
    static bool openInstanceCopy(std::string* failure);
    // Closes the shared store; the next getInstance() opens it again.
    static void destroyInstance();
    // A store on an explicit file, owned by the caller; never null. The folder must exist.
    static std::unique_ptr<UserDefault> openAt(const std::string& path);
    // Takes effect for stores opened afterwards.
    static void setSynchronousFull(bool full);
    // Takes effect for stores opened afterwards: the store keeps a rollback journal, which is gone after
    // each commit, instead of WAL, so the folder holds one small file. For a folder that is copied
    // elsewhere after commits (the web page's, into the browser's storage), where WAL's journal would be
    // copied whole each time.
    static void setRollbackJournal(bool rollback);

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Copies the journal into the database file without waiting for readers (PRAGMA wal_checkpoint(PASSIVE)).
    void checkpoint();

    // Groups the writes until the matching commitTransaction into one commit: a crash or kill before it
    // keeps none of them, after it all. Calls nest; the outermost pair decides, and writes inside join it.
    // Reads on this store see the group's writes at once; other connections see them after the commit.
    void beginTransaction();
    void commitTransaction();
    bool isInTransaction() const { return transactionDepth > 0; }

    // One group of writes on a store (the shared one unless named) for as long as it lives.
    class ScopedTransaction {
    public:
        explicit ScopedTransaction(UserDefault* store = UserDefault::getInstance()) : store(store) {
            store->beginTransaction();
        }
        ~ScopedTransaction() { store->commitTransaction(); }
        ScopedTransaction(const ScopedTransaction&) = delete;
        ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    private:
        UserDefault* store;
    };

    // How many of a damaged file's settings the fresh store took over (StoreRecovery) when this store
    // opened; -1 when no damaged file was moved aside.
    int getRecoveredRowCount() const { return recoveredRowCount; }
    // Writes and commits that failed since the store opened (a full disk): the caller's change is not
    // saved. The first one logs its line; the store's close logs how many there were in all.
    int getFailedWriteCount() const { return failedWriteCount; }
    // What became of the file this store opened: still its own, gone from its path (the data folder was
    // deleted), or another file in its place (replaced, or overwritten in place by another program).
    // Either way but the first, nothing written from now on is saved where the next run looks. Kept for
    // a store in memory.
    enum class FileFate { kept, gone, replaced };
    FileFate checkFileFate() const;
    // One stored row as the store holds it: an integer (any 64-bit value SQLite keeps) or a text.
    struct Row {
        std::string key;
        std::variant<int64_t, std::string> value;
        bool operator==(const Row&) const = default;
    };
    // Every integer and text row, by key. Rows of other kinds (only another program could write them)
    // read as missing everywhere else and are left out here too.
    std::vector<Row> getAllRows();
    // Deletes every row; inside a group, the group's commit decides.
    void deleteAllRows();
    // Copies the whole store, as it reads now, into a new database file at path (which must not exist);
    // false with *failure set when it cannot.
    bool copyTo(const std::string& path, std::string* failure);

    // The file behind the store; empty when it lives in memory.
    const std::string& getFilePath() const { return filePath; }
    bool isPersistent() const { return !filePath.empty(); }
    // Commits made since the store opened: a single write, or a whole group when it commits. Whoever
    // copies the folder elsewhere (the web page into the browser's storage) copies again when it grows.
    uint64_t getCommitCount() const { return commitCount; }

private:
    enum class OpenResult { opened, damaged, failed };

    UserDefault() = default;
    OpenResult openConnection(const std::string& path, std::string* failure);
    // Journal settings, the table and the prepared statements; an SQLite result code.
    int prepareStore();
    void closeConnection(bool checkpointFirst);
    // False with *failure set when the file cannot be the store; the store is then in memory.
    bool openFile(const std::string& path, std::string* failure);
    bool replaceDamagedFile(const std::string& path, const std::vector<std::string>& companions,
                            const std::string& damage, std::string* failure);
    // The store file that a failed first open made, and its companions.
    static void removeCreatedFiles(const std::string& path);
    // The file opened, and as the store's own checkpoint left it: what checkFileFate compares against.
    void noteOpenedFile(const std::string& path);
    void noteFileAsWritten();
    void noteCommit();
    bool openReadOnlyCopy(const std::string& path, std::string* failure);
    // The file with what its journal holds (StoreSnapshot) into an in-memory database.
    bool copyIntoMemory(const std::string& path, std::string* failure);
    void openInMemory();
    // Steps the select for a key; returns the statement on a row (caller resets) or null.
    sqlite3_stmt* findValue(const std::string& key);
    void runWrite(sqlite3_stmt* statement, const char* what, const std::string& key);
    void logFailure(const char* what, const std::string& key);
    // Counts a write or commit that failed; only the first one logs its line.
    void noteFailedWrite(const std::string& line);

    sqlite3* database = nullptr;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    std::string filePath;
    // The opened file's identity, so a new file at the same path counts as gone too.
    uint64_t fileDevice = 0;
    uint64_t fileInode = 0;
    int64_t fileSize = 0;
    // Nanoseconds since the epoch.
    int64_t fileModified = 0;
    int recoveredRowCount = -1;
    int failedWriteCount = 0;
    int writesSinceCheckpoint = 0;
    int transactionDepth = 0;
    uint64_t commitCount = 0;
    bool writesFileOnCommit = false;
};

} // namespace engine
