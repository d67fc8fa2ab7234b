#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace engine {

// A read-only look at a settings file as a player's next writable open would see it, journal included,
// that changes nothing at the file's path and creates nothing beside it: the read-only store, the event
// preview's copy and the rows rescued from a damaged file all read through it. SQLite replays a WAL
// journal only on a connection that may write, so when one lies beside the file both are copied into a
// private temporary folder and the copy is opened there; a file without a journal is read where it lies.
// Used by UserDefault and StoreRecovery only.
class StoreSnapshot {
public:
    // Null, with the reason in *failure, when the file (or its journal) cannot be read.
    static std::unique_ptr<StoreSnapshot> open(const std::string& path, std::string* failure);
    // The main file alone, as it lies on disk (its journal unread): the last resort of a damaged file's
    // rescue when no copy can be made.
    static std::unique_ptr<StoreSnapshot> openMainFileOnly(const std::string& path, std::string* failure);

    ~StoreSnapshot();
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    // The connection; owned by the snapshot, valid while it lives.
    sqlite3* getDatabase() const { return database; }

private:
    StoreSnapshot() = default;
    bool copyWithJournal(const std::string& path, std::string* failure);

    sqlite3* database = nullptr;
    // The private folder of a copied file and journal, removed with the snapshot; empty otherwise.
    std::string copyFolder;
};

} // namespace engine
