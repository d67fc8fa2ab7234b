#pragma once

#include "engine/io/UserDefault.h"

#include <string>
#include <vector>

// Carries the player's save between machines: writes the settings store as one portable file
// (engine::SaveFile) and reads such a file back over the store. An import checks the whole file first
// (format version, checksum, the keys, kinds and ranges of SavedKeyTable); only then is the old store copied
// aside and its rows replaced in one group, so a damaged or foreign file changes nothing.
class SaveTransfer {
public:
    // What happened, as the one line the program prints or the settings panel shows.
    struct Outcome {
        bool succeeded = false;
        std::string message;
    };

    // store must outlive the transfer.
    explicit SaveTransfer(engine::UserDefault& store);

    Outcome exportTo(const std::string& path);
    // What importFrom would find, changing nothing.
    Outcome check(const std::string& path);
    Outcome importFrom(const std::string& path);

private:
    // The rows of a file that may enter the store, or the refusal.
    Outcome readChecked(const std::string& path, std::vector<engine::UserDefault::Row>& rows);
    // "" when every row may enter the store (a key of SavedKeyTable holding a value of its kind and
    // range), else why not.
    static std::string findForeignRow(const std::vector<engine::UserDefault::Row>& rows);
    // A free "<store>.before-import-<time>[-N]" name beside the store file.
    std::string makeAsideName() const;

    // Not owned.
    engine::UserDefault& store;
};
