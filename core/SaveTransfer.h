#pragma once

#include "engine/io/UserDefault.h"

class Masters;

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

    // store, and masters when given, must outlive the transfer. With masters an import also checks that
    // what the save names (routes, products, tutorials, the amplifier level) is the game's.
    explicit SaveTransfer(engine::UserDefault& store, const Masters* masters = nullptr);

    Outcome exportTo(const std::string& path);
    // What importFrom would find, changing nothing.
    Outcome check(const std::string& path);
    // What importFrom would find in the file itself, whatever the store: checked before the store is
    // opened, so that a refused file leaves even a folder without a store as it was.
    Outcome checkFile(const std::string& path);
    Outcome importFrom(const std::string& path);

private:
    // The rows of a file that may enter the store, or the refusal; needsWritableStore: refused too when
    // the store is not a file that takes writes.
    Outcome readChecked(const std::string& path, std::vector<engine::UserDefault::Row>& rows,
                        bool needsWritableStore);
    // "" when every row may enter the store (a key of SavedKeyTable holding a value of its kind and
    // range), else why not.
    std::string findForeignRow(const std::vector<engine::UserDefault::Row>& rows) const;
    // A free "<store>.before-import-<time>[-N]" name beside the store file.
    std::string makeAsideName() const;

    // Not owned.
    engine::UserDefault& store;
    const Masters* masters;
};
