#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct sqlite3;

namespace engine {

// What the settings store learns about its file before and beside its own connection: what lies at the
// path, whether it is the store's database or damaged, and moving a damaged one aside exactly as found.
// Nothing here changes a byte of a file it judges. Used by UserDefault only.
class StoreFileCheck {
public:
    // The store's one table; SQLite keeps its text as "CREATE TABLE " and this.
    static constexpr const char* storeTable = "settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    // The files SQLite may keep beside the store, by suffix.
    static constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

    enum class Judgement { accepted, damaged, unreadable };

    // The path as it was found, before SQLite saw it.
    struct Inspection {
        bool exists = false;
        bool isRegular = false;
        bool isWritable = false;
        off_t size = 0;
        mode_t permissions = 0;
        // The companions beside it at that moment: the only ones it may leave with.
        std::vector<std::string> companions;
    };

    static Inspection inspect(const std::string& path);
    // The header, then the pages and tables, read without locks or journal; *failure says what is wrong.
    static Judgement judge(const std::string& path, std::string* failure);
    // A failed SQLite call on a store's connection: damage shows as "not a database" or "corrupt".
    static Judgement classifyFailure(sqlite3* database, int code, std::string* failure);
    // Moves a damaged store and its own companions to "<path>.damaged-<time>[-N]" without ever replacing
    // a file; the new name, or "" with *failure set when the main file could not be moved.
    static std::string moveAside(const std::string& path, const std::vector<std::string>& ownCompanions,
                                 std::string* failure);
    // Companions left with other permissions than the store (a run against a read-only store leaves a
    // read-only -shm) would keep it from taking writes: they get the store's.
    static void matchCompanionPermissions(const std::string& path, const Inspection& file);

    // An SQLite URI that reads the main file as it lies on disk: no locks, no journal, no companion files
    // created, nothing written.
    static std::string makeUntouchedUri(const std::string& path);
    // Runs one statement to the end; the first column of the first row goes to *firstValue.
    static int runStatement(sqlite3* database, const char* sql, std::string* firstValue = nullptr);
};

} // namespace engine
