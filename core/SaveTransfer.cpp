/*
 * Moves the whole settings store into one file and back. An export collects the rows, writes them
 * to a temporary neighbour and renames that over the target. An import reads the file whole, has
 * engine::SaveFile parse it and holds each row against SavedKeyTable and, when given, the masters.
 * check, checkFile and importFrom share readChecked, so they apply the same tests to the file.
 * importFrom depends on its order: check, copy the old store aside, then delete and refill in one
 * transaction.
 */
#include "core/SaveTransfer.h"

#include "core/SavedKeyTable.h"
#include "engine/io/FileKind.h"
#include "engine/io/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a regular file without ever waiting on what is not one (a FIFO); "" on success, else why not.
std::string readWhole(const std::string& path, std::string& contents) {
    // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer, and
    // O_NOCTTY keeps a terminal from becoming the controlling one. The kind is tested afterwards
    // on the open descriptor, so the file tested is the file read.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    struct stat status {};
    std::string failure;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        failure = "it is " + engine::FileKind::describeIfNotRegular(path, true) + ", not a save file";
    char buffer[65536];
    ssize_t got = 0;
    // A read of 0 is the end of the file. An interrupted read is tried again; another error sets
    // failure, which ends the loop and may leave part of the file in contents.
    while (failure.empty() && (got = read(descriptor, buffer, sizeof buffer)) != 0) {
        if (got > 0)
            contents.append(buffer, size_t(got));
        else if (errno != EINTR)
            failure = std::strerror(errno);
    }
    close(descriptor);
    return failure;
}

// Makes *path's XXXXXX a new file's unique suffix and writes contents into it; false (nothing left
// behind) when it cannot.
bool writeNewFile(std::string& path, const std::string& contents) {
    // mkstemp puts the chosen suffix into path itself, which is how the caller learns the name to
    // rename.
    int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return false;
    // mkstemp creates the file for its owner alone; 0644 lets others read the finished save.
    bool written = fchmod(descriptor, 0644) == 0;
    // One write may take fewer bytes than asked. If the first takes 65536 of 100000, the next
    // starts at offset 65536 with 34464 left.
    for (size_t done = 0; written && done < contents.size();) {
        ssize_t wrote = write(descriptor, contents.data() + done, contents.size() - done);
        if (wrote > 0)
            done += size_t(wrote);
        else if (wrote < 0 && errno != EINTR)
            written = false;
    }
    // Synced before the caller's rename, so that the final name does not come to stand for data
    // that has not reached the disk.
    bool synced = fsync(descriptor) == 0;
    // close stands first in the condition so that it runs even after a failed write or sync.
    written = close(descriptor) == 0 && synced && written;
    if (!written)
        std::remove(path.c_str());
    return written;
}

} // namespace

SaveTransfer::SaveTransfer(engine::UserDefault& store, const Masters* masters)
    : store(store), masters(masters) {}

SaveTransfer::Outcome SaveTransfer::exportTo(const std::string& path) {
    const std::string refused = "cannot write the save file " + path;
    // Renaming onto a device, a FIFO or a link would replace the node itself.
    if (std::string kind = engine::FileKind::describeIfNotRegular(path, false); !kind.empty())
        return {false, refused + ": it is " + kind + ", not a regular file"};
    std::vector<engine::UserDefault::Row> rows = store.getAllRows();
    // A save of nothing would read as a lost game wherever it is carried.
    if (rows.empty())
        return {false, refused + ": the store holds no saved values"};
    // Written beside the target under a new name and renamed over it, so a failed write never leaves
    // half a save and nothing that already lies beside it is written through.
    std::string partial = path + ".partial-XXXXXX";
    if (!writeNewFile(partial, engine::SaveFile::write(rows)))
        return {false, refused};
    // The temporary file lies in the target's own folder, so the rename stays on one file system
    // and replaces an older export in a single step.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return {false, refused};
    }
    return {true, "wrote " + std::to_string(rows.size()) + " saved values to " + path};
}

SaveTransfer::Outcome SaveTransfer::readChecked(const std::string& path,
                                                std::vector<engine::UserDefault::Row>& rows,
                                                bool needsWritableStore) {
    std::string contents;
    if (std::string failure = readWhole(path, contents); !failure.empty())
        return {false, "cannot read the save file " + path + " (" + failure + ")"};
    engine::SaveFile::ReadResult file = engine::SaveFile::read(contents);
    if (!file.isValid())
        return {false, path + " was not imported: " + file.error};
    // The reason names the file's key: its control bytes are shown escaped, so it stays one line.
    std::string foreign = findForeignRow(file.rows);
    if (!foreign.empty())
        return {false, path + " was not imported: " + engine::SaveFile::escapeControlBytes(foreign)};
    // Tested last, so a fault in the file is reported ahead of one in the store.
    if (needsWritableStore && !store.isPersistent())
        return {false, path + " was not imported: the settings store is not a file that takes writes"};
    // The caller's rows are filled only here; after a refusal they stay empty.
    rows = std::move(file.rows);
    return {true, path + " holds " + std::to_string(rows.size()) + " saved values"};
}

SaveTransfer::Outcome SaveTransfer::check(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows;
    return readChecked(path, rows, true);
}

SaveTransfer::Outcome SaveTransfer::checkFile(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows;
    return readChecked(path, rows, false);
}

SaveTransfer::Outcome SaveTransfer::importFrom(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows;
    Outcome checked = readChecked(path, rows, true);
    if (!checked.succeeded)
        return checked;

    std::string aside = makeAsideName();
    std::string failure;
    // Nothing has been deleted yet, so a failed copy ends the import with the store unchanged.
    if (!store.copyTo(aside, &failure))
        return {false, path + " was not imported: the old store cannot be kept aside (" + failure + ")"};
    {
        // The inner block ends the transaction before the success message is built.
        engine::UserDefault::ScopedTransaction group(&store);
        store.deleteAllRows();
        for (const engine::UserDefault::Row& row : rows) {
            // The narrowing keeps the value: checkInteger has passed only numbers within their
            // key's range, and no integer key's range goes beyond INT32_MAX.
            if (const int64_t* number = std::get_if<int64_t>(&row.value))
                store.setIntegerForKey(row.key, static_cast<int>(*number));
            else
                store.setStringForKey(row.key, std::get<std::string>(row.value));
        }
    }
    return {true, "imported " + std::to_string(rows.size()) + " saved values from " + path +
                      "; the old store is kept as " + aside};
}

std::string SaveTransfer::findForeignRow(const std::vector<engine::UserDefault::Row>& rows) const {
    for (const engine::UserDefault::Row& row : rows) {
        std::optional<SavedSlot> slot = SavedKeyTable::findSlot(row.key);
        if (!slot)
            return "the key \"" + row.key + "\" is not one of this game's";
        const int64_t* number = std::get_if<int64_t>(&row.value);
        std::string wrong = number ? SavedKeyTable::checkInteger(*slot, *number)
                                   : SavedKeyTable::checkText(*slot, std::get<std::string>(row.value));
        // The masters are asked only once kind and range have passed, since their lookups narrow
        // the number to int. The first fault found ends the search and becomes the whole refusal.
        if (wrong.empty() && masters)
            wrong = number ? SavedKeyTable::checkAgainstMasters(*slot, *number, *masters)
                           : SavedKeyTable::checkAgainstMasters(*slot, std::get<std::string>(row.value),
                                                                *masters);
        if (!wrong.empty())
            return "\"" + row.key + "\" " + wrong;
    }
    return "";
}

std::string SaveTransfer::makeAsideName() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = store.getFilePath() + ".before-import-" + stamp;
    std::string name = base;
    // For a second import within the same second: the plain name comes first, then "-2", "-3" and
    // so on, so an older copy is not overwritten.
    for (int attempt = 2; std::filesystem::exists(name); ++attempt)
        name = base + "-" + std::to_string(attempt);
    return name;
}
