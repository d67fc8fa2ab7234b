/*
 * Turns the settings store into one file and back. Both check and importFrom go through
 * readChecked, so a file that passes the check is later judged by the same rules when it is
 * imported. importFrom reads everything into memory first, then copies the old store aside, and
 * only after that deletes rows. Failures before the replacement come back as an Outcome with the
 * reason in its message.
 */
#include "core/SaveTransfer.h"

#include "core/SavedKeys.h"
#include "engine/io/SaveFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// These keys must match in full. A key found neither here, nor under a stem, nor among
// otherKnownKeys makes an import refuse the whole file, while exportTo writes rows without this
// test.
const char* const exactKeys[] = {
    SavedKeys::GAME_INIT,
    SavedKeys::CURRENT_MONEY,
    SavedKeys::CURRENT_EXP,
    SavedKeys::CURRENT_DIVERGENCE,
    SavedKeys::CURRENT_ROUTE_ID,
    SavedKeys::REVIEW_ALERT_COUNT,
    SavedKeys::BOOST_ITEM,
    SavedKeys::IS_BOOST_DONE,
    SavedKeys::SOUND_STATE,
    SavedKeys::ACTIVE_MATERIAL_LIST,
    SavedKeys::LAST_MATERIAL_APPEAR_DATE,
    SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP,
    SavedKeys::LAST_AD_MOVIE_DATE,
    SavedKeys::BOOST_TIME,
    SavedKeys::PLAY_EVENT_INFO,
    SavedKeys::MUSIC_VOLUME,
    SavedKeys::EFFECTS_VOLUME,
    SavedKeys::TEXT_SPEED,
    SavedKeys::AUTO_ADVANCE,
    SavedKeys::AUTO_ADVANCE_DELAY,
    SavedKeys::SKIP_READ_PAGES,
    SavedKeys::LAST_SEEN_DATE,
};

const char* const indexedStems[] = {
    SavedKeys::FOUND_ROUTE_LIST,
    SavedKeys::ARCHIVE,
    SavedKeys::TUTORIAL,
    SavedKeys::FOUND_PRODUCT_LIST,
    SavedKeys::PURCHAED_PRODUCT_LIST,
    SavedKeys::LAST_STAGE_PRODUCT_FLAG,
};

bool startsWith(const std::string& text, const std::string& prefix) {
    // The text must be longer than the prefix, so a bare stem with nothing after it does not count
    // as a key.
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool isDecimalIndex(const std::string& text) {
    // Nine digits at most keep the index within int, as 999999999 fits. The character test also
    // shuts out signs and spaces.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool readWhole(const std::string& path, std::string& contents) {
    // Binary mode keeps line ends untranslated, so the checksum is taken over the bytes as stored.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    contents = buffer.str();
    // An empty file counts as read, with empty contents; judging it is left to SaveFile::read.
    return !file.bad();
}

} // namespace

SaveTransfer::SaveTransfer(engine::UserDefault& store, std::vector<std::string> otherKnownKeys)
    : store(store), otherKnownKeys(std::move(otherKnownKeys)) {}

bool SaveTransfer::isGameKey(const std::string& key) {
    for (const char* exact : exactKeys)
        if (key == exact)
            return true;
    for (const char* stem : indexedStems)
        if (startsWith(key, stem) && isDecimalIndex(key.substr(std::string(stem).size())))
            return true;
    // Script names follow no pattern here, so one or more characters of any kind after the stem
    // are accepted.
    return startsWith(key, SavedKeys::READ_PAGES);
}

SaveTransfer::Outcome SaveTransfer::exportTo(const std::string& path) {
    std::vector<engine::UserDefault::Row> rows = store.getAllRows();
    // Written beside the target and renamed over it, so a failed write never leaves half a save.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << engine::SaveFile::write(rows);
        // Closing flushes what is still buffered, so a full disk may show only now; the stream is
        // tested after this for that reason.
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
    // Tested last, so a fault in the file itself is reported first. Rows imported into a store
    // that does not reach its file would be lost at exit.
    if (!store.isPersistent())
        return {false, path + " was not imported: the settings store is not a file that takes writes"};
    // The caller's rows are filled only on success; on a refusal they stay as they were.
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
    // This must come before the deletion: without a copy of the old store there would be no way
    // back, so a failed copy ends the import.
    if (!store.copyTo(aside, &failure))
        return {false, path + " was not imported: the old store cannot be kept aside (" + failure + ")"};
    {
        // The deletion and the inserts form one group that ends with this block, before success is
        // reported.
        engine::UserDefault::ScopedTransaction group(&store);
        store.deleteAllRows();
        for (const engine::UserDefault::Row& row : rows) {
            // The narrowing cast loses nothing, because findForeignRow has already refused
            // integers outside int.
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
    // Stops at the first row that fails, so the message names one key even when several are wrong.
    // Keys from otherKnownKeys face the same integer range test.
    for (const engine::UserDefault::Row& row : rows) {
        bool known = isGameKey(row.key) ||
                     std::find(otherKnownKeys.begin(), otherKnownKeys.end(), row.key) != otherKnownKeys.end();
        if (!known)
            return "the key \"" + row.key + "\" is not one of this game's";
        const int64_t* number = std::get_if<int64_t>(&row.value);
        // The game reads integers outside int as missing: such a value cannot be the game's own.
        if (number && (*number < INT_MIN || *number > INT_MAX))
            return "the integer of \"" + row.key + "\" is out of range";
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
    // The stamp counts whole seconds, so two imports within one second would share a name. The
    // first takes the plain name, the next "-2", then "-3", and no earlier copy is overwritten.
    for (int attempt = 2; std::filesystem::exists(name); ++attempt)
        name = base + "-" + std::to_string(attempt);
    return name;
}
