#include "core/SaveTransfer.h"

#include "core/SavedKeyTable.h"
#include "engine/io/SaveFile.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool readWhole(const std::string& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    contents = buffer.str();
    return !file.bad();
}

} // namespace

SaveTransfer::SaveTransfer(engine::UserDefault& store) : store(store) {}

SaveTransfer::Outcome SaveTransfer::exportTo(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows = store.getAllRows();
    // Written beside the target and renamed over it, so a failed write never leaves half a save.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << engine::SaveFile::write(rows);
        file.close();
        if (!file) {
            std::remove(partial.c_str());
            return {false, "cannot write the save file " + path};
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return {false, "cannot write the save file " + path};
    }
    return {true, "wrote " + std::to_string(rows.size()) + " saved values to " + path};
}

SaveTransfer::Outcome SaveTransfer::readChecked(const std::string& path,
                                                std::vector<engine::UserDefault::Row>& rows) {
    std::string contents;
    if (!readWhole(path, contents))
        return {false, "cannot read the save file " + path};
    engine::SaveFile::ReadResult file = engine::SaveFile::read(contents);
    if (!file.isValid())
        return {false, path + " was not imported: " + file.error};
    std::string foreign = findForeignRow(file.rows);
    if (!foreign.empty())
        return {false, path + " was not imported: " + foreign};
    if (!store.isPersistent())
        return {false, path + " was not imported: the settings store is not a file that takes writes"};
    rows = std::move(file.rows);
    return {true, path + " holds " + std::to_string(rows.size()) + " saved values"};
}

SaveTransfer::Outcome SaveTransfer::check(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows;
    return readChecked(path, rows);
}

SaveTransfer::Outcome SaveTransfer::importFrom(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows;
    Outcome checked = readChecked(path, rows);
    if (!checked.succeeded)
        return checked;

    std::string aside = makeAsideName();
    std::string failure;
    if (!store.copyTo(aside, &failure))
        return {false, path + " was not imported: the old store cannot be kept aside (" + failure + ")"};
    {
        engine::UserDefault::ScopedTransaction group(&store);
        store.deleteAllRows();
        for (const engine::UserDefault::Row& row : rows) {
            if (const int64_t* number = std::get_if<int64_t>(&row.value))
                store.setIntegerForKey(row.key, static_cast<int>(*number));
            else
                store.setStringForKey(row.key, std::get<std::string>(row.value));
        }
    }
    return {true, "imported " + std::to_string(rows.size()) + " saved values from " + path +
                      "; the old store is kept as " + aside};
}

std::string SaveTransfer::findForeignRow(const std::vector<engine::UserDefault::Row>& rows) {
    for (const engine::UserDefault::Row& row : rows) {
        std::optional<SavedSlot> slot = SavedKeyTable::findSlot(row.key);
        if (!slot)
            return "the key \"" + row.key + "\" is not one of this game's";
        const int64_t* number = std::get_if<int64_t>(&row.value);
        std::string wrong = number ? SavedKeyTable::checkInteger(*slot, *number)
                                   : SavedKeyTable::checkText(*slot, std::get<std::string>(row.value));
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
    for (int attempt = 2; std::filesystem::exists(name); ++attempt)
        name = base + "-" + std::to_string(attempt);
    return name;
}
