#include "app/SaveTransferCommand.h"

#include "core/SaveTransfer.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const int failureExitCode = 1;

int fail(const std::string& line) {
    std::fprintf(stderr, "orvanta: %s\n", line.c_str());
    return failureExitCode;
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
    if (!engine::UserDefault::openInstance(&error))
        return fail("unusable data folder: " + error);

    // The desktop host keeps its unreported purchases in the same store; they travel with the save.
    SaveTransfer transfer(*engine::UserDefault::getInstance());
    SaveTransfer::Outcome outcome = options.exportSavePath.empty()
                                        ? transfer.importFrom(options.importSavePath)
                                        : transfer.exportTo(options.exportSavePath);
    engine::UserDefault::destroyInstance();
    if (!outcome.succeeded)
        return fail(outcome.message);
    std::printf("orvanta: %s\n", outcome.message.c_str());
    return 0;
}
