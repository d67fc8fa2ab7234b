#include "core/SaveFileShelf.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <filesystem>

namespace {

const char* const logTag = "SaveFileShelf";

std::string shelfFolder;
std::vector<std::string> knownBesideTheGame;

std::string getFolder() {
    if (!shelfFolder.empty())
        return shelfFolder;
    return engine::DataFolder::resolve().value_or(".");
}

std::string getPendingPath() {
    return getFolder() + "/" + SaveFileShelf::pendingImportFileName;
}

SaveTransfer makeTransfer() {
    return SaveTransfer(*engine::UserDefault::getInstance(), knownBesideTheGame);
}

} // namespace

void SaveFileShelf::setUp(const std::string& dataFolder, std::vector<std::string> otherKnownKeys) {
    shelfFolder = dataFolder;
    knownBesideTheGame = std::move(otherKnownKeys);
    const std::string pending = getPendingPath();
    std::error_code ignored;
    if (!std::filesystem::exists(pending, ignored))
        return;
    SaveTransfer::Outcome outcome = makeTransfer().importFrom(pending);
    engine::Log::write(logTag, outcome.message);
    if (outcome.succeeded)
        std::filesystem::remove(pending, ignored);
    else
        std::filesystem::rename(pending, pending + ".refused", ignored);
}

std::string SaveFileShelf::getExportPath() {
    return getFolder() + "/" + exportFileName;
}

SaveTransfer::Outcome SaveFileShelf::exportForPlayer() {
    return makeTransfer().exportTo(getExportPath());
}

SaveTransfer::Outcome SaveFileShelf::queueImportForPlayer() {
    const std::string source = getExportPath();
    SaveTransfer::Outcome checked = makeTransfer().check(source);
    if (!checked.succeeded)
        return checked;
    std::error_code failure;
    std::filesystem::copy_file(source, getPendingPath(), std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (failure)
        return {false, "cannot queue " + source + " for the next start: " + failure.message()};
    return {true, source + " will replace the save at the next start"};
}
