/*
 * Runs both halves of the save exchange from one folder and splits an import over two runs. During
 * play a chosen file is checked and copied to the pending name; setUp at the next start imports
 * that copy, then removes it or renames it. The export file and the picked file both go through
 * queueImportFrom, and each operation builds a short-lived SaveTransfer on the shared store. The
 * folder, hooks and single listener are plain statics without a lock, so their callers must not
 * overlap on several threads.
 */
#include "core/SaveFileShelf.h"

#include "core/Masters.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

const char* const logTag = "SaveFileShelf";

// While this is empty, as before setUp, getFolder asks DataFolder and falls back to the current
// directory.
std::string shelfFolder;
SaveFileShelf::PlayerFiles playerFiles;
const void* pickListenerOwner = nullptr;
SaveFileShelf::PickListener pickListener;

std::string getFolder() {
    if (!shelfFolder.empty())
        return shelfFolder;
    return engine::DataFolder::resolve().value_or(".");
}

std::string getPendingPath() {
    return getFolder() + "/" + SaveFileShelf::pendingImportFileName;
}

std::string getPickedPath() {
    return getFolder() + "/" + SaveFileShelf::pickedFileName;
}

// The packaged masters, which a save's routes, products and tutorials must be of.
const Masters& getMasters() {
    // Loaded on the first call and kept for the run, so the pointer each SaveTransfer holds stays
    // valid.
    static const Masters masters = Masters::load();
    return masters;
}

SaveTransfer makeTransfer() {
    return SaveTransfer(*engine::UserDefault::getInstance(), &getMasters());
}

SaveTransfer::Outcome queueImportFrom(const std::string& source) {
    // Checked before the copy, so a refused file leaves an import queued earlier as it was.
    SaveTransfer::Outcome checked = makeTransfer().check(source);
    if (!checked.succeeded)
        return checked;
    std::error_code failure;
    // A later choice replaces the queued one; without overwrite_existing the copy would fail on
    // the existing file.
    std::filesystem::copy_file(source, getPendingPath(), std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (failure)
        return {false, "cannot queue " + source + " for the next start: " + failure.message()};
    return {true, source + " will replace the save at the next start"};
}

} // namespace

void SaveFileShelf::setUp(const std::string& dataFolder) {
    shelfFolder = dataFolder;
    const std::string pending = getPendingPath();
    std::error_code ignored;
    if (!std::filesystem::exists(pending, ignored))
        return;
    // The player confirmed this import: a run that cannot save it (a preview on a copy, a read-only
    // store) leaves it for the next one that can.
    if (!engine::UserDefault::getInstance()->isPersistent()) {
        engine::Log::write(logTag, pending + " stays queued: this run's store does not take writes");
        return;
    }
    SaveTransfer::Outcome outcome = makeTransfer().importFrom(pending);
    engine::Log::write(logTag, outcome.message);
    // Either way the pending name is freed. Left there, the same file would be imported again at
    // the next start, over whatever was played since.
    if (outcome.succeeded)
        std::filesystem::remove(pending, ignored);
    else
        std::filesystem::rename(pending, pending + ".refused", ignored);
}

std::string SaveFileShelf::getExportPath() {
    return getFolder() + "/" + exportFileName;
}

void SaveFileShelf::installPlayerFiles(PlayerFiles files) {
    playerFiles = std::move(files);
}

bool SaveFileShelf::handsFilesToPlayer() {
    return playerFiles.offer && playerFiles.pick;
}

std::string SaveFileShelf::getOfferedName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return std::string("orvanta-") + date + ".save";
}

SaveTransfer::Outcome SaveFileShelf::exportForPlayer() {
    SaveTransfer::Outcome outcome = makeTransfer().exportTo(getExportPath());
    // The offer follows a finished export, and the outcome tells of the write alone, not of what
    // the player does with the offer.
    if (outcome.succeeded && handsFilesToPlayer())
        playerFiles.offer(getExportPath(), getOfferedName());
    return outcome;
}

SaveTransfer::Outcome SaveFileShelf::queueImportForPlayer() {
    return queueImportFrom(getExportPath());
}

void SaveFileShelf::askPlayerForImport() {
    if (handsFilesToPlayer())
        playerFiles.pick(getPickedPath());
}

void SaveFileShelf::answerPick(bool picked) {
    if (!picked) {
        engine::Log::write(logTag, "no file was picked; nothing changes");
        return;
    }
    const std::string path = getPickedPath();
    SaveTransfer::Outcome outcome = queueImportFrom(path);
    std::error_code ignored;
    // Removed whether queued or refused: the queue holds its own copy.
    std::filesystem::remove(path, ignored);
    engine::Log::write(logTag, outcome.message);
    if (pickListener)
        pickListener(outcome);
}

void SaveFileShelf::listenForPick(const void* owner, PickListener listener) {
    pickListenerOwner = owner;
    pickListener = std::move(listener);
}

void SaveFileShelf::stopListeningForPick(const void* owner) {
    // A late withdrawal by a former owner must not drop its successor: if A listens, then B, A's
    // call changes nothing.
    if (owner != pickListenerOwner)
        return;
    pickListenerOwner = nullptr;
    pickListener = nullptr;
}
