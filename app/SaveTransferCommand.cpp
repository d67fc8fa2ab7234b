#include "app/SaveTransferCommand.h"

#include "app/ResourceFolder.h"
#include "core/Masters.h"
#include "core/SaveTransfer.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

const int failureExitCode = 1;

int fail(const std::string& line) {
    std::fprintf(stderr, "orvanta: %s\n", line.c_str());
    return failureExitCode;
}

// True when target names one of the files that hold the folder's store (or its lock), existing or not:
// a save written there would replace the very store it came from.
bool isStoreFile(const std::string& target, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path written = fs::weakly_canonical(target, ignored);
    const std::string store = folder + "/" + engine::DataFolder::settingsFileName;
    for (const std::string& own : {store, store + "-wal", store + "-shm", store + "-journal",
                                   folder + "/" + engine::DataFolderLock::lockFileName}) {
        if (fs::equivalent(target, own, ignored) || written == fs::weakly_canonical(own, ignored))
            return true;
    }
    return false;
}

} // namespace

int SaveTransferCommand::run(const CommandLine::Options& options) {
    std::string error;
    engine::DataFolder::setOverride(options.dataDir);
    std::optional<std::string> folder = engine::DataFolder::resolve(&error);
    if (!folder)
        return fail("unusable data folder: " + error);
    std::unique_ptr<engine::DataFolderLock> lock = engine::DataFolderLock::acquire(*folder, &error);
    if (!lock)
        return fail(error);
    const bool exporting = !options.exportSavePath.empty();
    if (exporting && isStoreFile(options.exportSavePath, *folder))
        return fail("cannot write the save file " + options.exportSavePath +
                    ": it is a file of the store itself");
    // An export only reads: from a copy of the store, so that a store which cannot take writes (a full
    // disk) can still be carried to another disk, and a folder without a store stays without one. An
    // import checks its file first, on such a copy (or an empty one), so that a refused file changes
    // nothing either.
    const bool copied = engine::UserDefault::openInstanceCopy(&error);
    if (exporting && !copied)
        return fail("unusable data folder: " + error);

    // An import is checked against the game's own masters: the routes, products and tutorials it names.
    std::optional<std::string> resources = ResourceFolder::resolve(&error);
    if (!resources && !exporting)
        return fail(error);
    if (resources)
        engine::FileUtils::getInstance()->setResourceRoot(*resources);
    const Masters masters = Masters::load();
    auto makeTransfer = [&] {
        return SaveTransfer(*engine::UserDefault::getInstance(), resources ? &masters : nullptr);
    };
    SaveTransfer::Outcome outcome = exporting ? makeTransfer().exportTo(options.exportSavePath)
                                              : makeTransfer().checkFile(options.importSavePath);
    if (!exporting && outcome.succeeded) {
        if (!engine::UserDefault::openInstance(&error))
            return fail("unusable data folder: " + error);
        outcome = makeTransfer().importFrom(options.importSavePath);
    }
    engine::UserDefault::destroyInstance();
    if (!outcome.succeeded)
        return fail(outcome.message);
    std::printf("orvanta: %s\n", outcome.message.c_str());
    return 0;
}
