#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What can still be read of a damaged settings file before it is moved aside, so that one bad page does
// not cost the player every setting: the rows of its table, read forwards from the first key and
// backwards from the last, each way up to the first page that cannot be read. Reads the file with what its
// journal holds (StoreSnapshot) and changes nothing. Used by UserDefault only.
class StoreRecovery {
public:
    // INTEGER and TEXT, the kinds the store reads; other values are left behind.
    struct Row {
        std::string key;
        std::variant<int64_t, std::string> value;
    };

    // In key order; empty when nothing can be read (a damaged schema page) or the file is not the store's
    // (another table, an unknown format version).
    static std::vector<Row> readRows(const std::string& path);
    // Makes a new store file at path holding rows, in one commit and with no journal left beside it, so
    // that it can be renamed into the damaged file's place; false, with *failure set and nothing left at
    // path, when it cannot (a full disk).
    static bool writeFreshStore(const std::string& path, const std::vector<Row>& rows, std::string* failure);
};

} // namespace engine
