/*
 * Records what was seen, heard, gathered and played as marks and sums in the settings store, and
 * computes tallies from them on demand. File paths are first cut down to a stored name, and the
 * same cut serves marking and asking, so both reach the same slot. The tallies run the masters'
 * lists or the packaged scripts through one counting template, asking PlayerProgress or the store
 * about each item. Achievements are conditions over those tallies and sums; once one holds, its
 * mark is stored and it is not tested again.
 */
#include "core/PlayerRecords.h"

#include "core/GameIds.h"
#include "core/GameStore.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "engine/io/FileUtils.h"

#include <climits>
#include <cstring>

namespace {

constexpr const char* pictureFolder = "Images/event/";
constexpr const char* musicFolder = "Music/";
// Without a closing slash, unlike the two above: listFiles takes the bare folder, and listScripts
// adds the slash for its prefix.
constexpr const char* scriptFolder = "events";

// The path's name under its folder without the extension ("bg/school"), or "" for a path outside it or
// one the store could not take as an index.
std::string getStoredName(SavedKey family, const std::string& path, const char* folder) {
    // For "Images/event/bg/school.png" the folder takes 13 characters and the last dot is at 22,
    // so the 9 characters between give "bg/school". A dot right after the folder, as in
    // "Music/.ogg", leaves no name and is turned away, as is a path without a dot.
    const size_t folderLength = std::strlen(folder);
    const size_t dot = path.rfind('.');
    if (path.compare(0, folderLength, folder) != 0 || dot == std::string::npos || dot <= folderLength)
        return "";
    std::string name = path.substr(folderLength, dot - folderLength);
    return SavedKeyTable::findSlot(SavedKeyTable::getText(family) + name) ? name : "";
}

// Looks before writing, so a picture shown again or a loop played again costs no write.
void markOnce(SavedKey family, const std::string& name) {
    if (!name.empty() && !GameStore::isSet(SavedSlot(family, name)))
        GameStore::setInt(SavedSlot(family, name), 1);
}

bool isMarked(SavedKey family, const std::string& name) {
    return !name.empty() && GameStore::isSet(SavedSlot(family, name));
}

// Amounts of 0 or less are ignored, so the sums never fall. The limit is tested by subtraction
// because before + amount could itself overflow: INT_MAX - 5 plus 10 stays at INT_MAX.
void addSaturating(SavedKey key, int amount) {
    if (amount <= 0)
        return;
    const int before = GameStore::getInt(key);
    GameStore::setInt(key, before > INT_MAX - amount ? INT_MAX : before + amount);
}

using Tally = PlayerRecords::Tally;

// An item counts towards reached only after it counted towards total, so reached never exceeds
// total. An empty list gives 0 of 0, which isComplete does not accept as complete.
template <typename Item, typename Counted, typename Reached>
Tally countOf(const std::vector<Item>& items, Counted counted, Reached reached) {
    Tally tally;
    for (const Item& item : items) {
        if (!counted(item))
            continue;
        ++tally.total;
        if (reached(item))
            ++tally.reached;
    }
    return tally;
}

} // namespace

void PlayerRecords::markPictureSeen(const std::string& path) {
    markOnce(SavedKey::SEEN_PICTURE, getStoredName(SavedKey::SEEN_PICTURE, path, pictureFolder));
}

bool PlayerRecords::isPictureSeen(const std::string& path) {
    return isMarked(SavedKey::SEEN_PICTURE, getStoredName(SavedKey::SEEN_PICTURE, path, pictureFolder));
}

void PlayerRecords::markMusicHeard(const std::string& path) {
    markOnce(SavedKey::HEARD_MUSIC, getStoredName(SavedKey::HEARD_MUSIC, path, musicFolder));
}

bool PlayerRecords::isMusicHeard(const std::string& path) {
    return isMarked(SavedKey::HEARD_MUSIC, getStoredName(SavedKey::HEARD_MUSIC, path, musicFolder));
}

void PlayerRecords::addFuelGathered(int fuel) {
    addSaturating(SavedKey::FUEL_GATHERED, fuel);
}

int PlayerRecords::getFuelGathered() {
    return GameStore::getInt(SavedKey::FUEL_GATHERED);
}

void PlayerRecords::addPlaySeconds(int seconds) {
    addSaturating(SavedKey::PLAY_SECONDS, seconds);
}

int PlayerRecords::getPlaySeconds() {
    return GameStore::getInt(SavedKey::PLAY_SECONDS);
}

Tally PlayerRecords::countEndings(const Masters& masters) {
    return countOf(
        masters.getRoutes(), [](const Route& route) { return route.isEnding(); },
        [](const Route& route) { return PlayerProgress::isRouteFound(route.id); });
}

Tally PlayerRecords::countRoutes(const Masters& masters) {
    return countOf(
        masters.getRoutes(), [](const Route& route) { return !route.isEnding(); },
        [](const Route& route) { return PlayerProgress::isRouteFound(route.id); });
}

Tally PlayerRecords::countMementos(const Masters& masters) {
    return countOf(
        masters.getProducts(), [](const Product& product) { return product.lastStageSlot != 0; },
        [](const Product& product) { return PlayerProgress::isProductFound(product.id); });
}

Tally PlayerRecords::countModules(const Masters& masters) {
    return countOf(
        masters.getProducts(), [](const Product&) { return true; },
        [](const Product& product) { return PlayerProgress::isProductBought(product.id); });
}

// The level itself is the number reached, so nothing is counted item by item.
Tally PlayerRecords::countAmplifier() {
    return {PlayerProgress::getAmplifierLevel(), PlayerLimits::LAST_AMPLIFIER_LEVEL};
}

std::vector<std::string> PlayerRecords::listScripts() {
    std::vector<std::string> names;
    const std::string prefix = std::string(scriptFolder) + "/";
    // Keeps only names ending in ".txt" and strips the folder: "events/e0_enter.txt" becomes
    // "e0_enter.txt". The cut relies on listFiles giving paths that begin with the folder, and the
    // order is the one it returns.
    for (const std::string& path : engine::FileUtils::getInstance()->listFiles(scriptFolder))
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0)
            names.push_back(path.substr(prefix.size()));
    return names;
}

bool PlayerRecords::isScriptRead(const std::string& fileName) {
    // Only a script name the store takes as an index can have been read.
    return SavedKeyTable::findSlot(SavedKeyTable::getText(SavedKey::READ_PAGES) + fileName) &&
           GameStore::has(SavedSlot(SavedKey::READ_PAGES, fileName));
}

// Lists the packaged scripts anew at each call, so the cost grows with their number.
Tally PlayerRecords::countScriptsRead() {
    return countOf(
        listScripts(), [](const std::string&) { return true; }, isScriptRead);
}

// Built at the first call and constant from then on, so pointers to its elements stay valid. The
// milestones in the descriptions come from the constants by whole division: 100000 / 10000 shows
// 10 and 3600 / 3600 shows 1. A milestone that is no multiple would be shown rounded down.
const std::vector<PlayerRecords::Achievement>& PlayerRecords::getAchievements() {
    using R = PlayerRecords;
    static const std::vector<Achievement> achievements = {
        {"first_ending", "はじめての結末", "結末のひとつにたどり着いた",
         [](const Masters& m) { return R::countEndings(m).reached > 0; }},
        {"every_ending", "すべての結末", "結末をすべて見届けた",
         [](const Masters& m) { return R::countEndings(m).isComplete(); }},
        {"every_route", "時をめぐる旅", "すべての時代を訪れた",
         [](const Masters& m) { return R::countRoutes(m).isComplete(); }},
        {"every_memento", "よみがえる思い出", "思い出をすべて取り戻した",
         [](const Masters& m) { return R::countMementos(m).isComplete(); }},
        {"full_amplifier", "響きの頂", "感情アンプを最大まで上げた",
         [](const Masters&) { return R::countAmplifier().isComplete(); }},
        {"every_module", "そろった舞台装置", "モジュールをすべて手に入れた",
         [](const Masters& m) { return R::countModules(m).isComplete(); }},
        {"every_script", "語られたすべて", "物語をすべて読んだ",
         [](const Masters&) { return R::countScriptsRead().isComplete(); }},
        {"fuel_gatherer", "燃料あつめの名人",
         "燃料を通算" + std::to_string(fuelMilestone / 10000) + "万集めた",
         [](const Masters&) { return R::getFuelGathered() >= fuelMilestone; }},
        {"one_hour", "ひとときの舞台", "通算" + std::to_string(playMilestoneSeconds / 3600) + "時間遊んだ",
         [](const Masters&) { return R::getPlaySeconds() >= playMilestoneSeconds; }},
    };
    return achievements;
}

bool PlayerRecords::isEarned(const Achievement& achievement) {
    return GameStore::isSet(SavedSlot(SavedKey::ACHIEVEMENT, achievement.name));
}

// The masters are passed on to each condition and not kept. The returned pointers lead into the
// static table, so the caller does not own them.
std::vector<const PlayerRecords::Achievement*> PlayerRecords::takeNewlyEarned(const Masters& masters) {
    std::vector<const Achievement*> earned;
    const std::vector<Achievement>& achievements = getAchievements();
    GameStore::Group group;
    for (size_t i = 0; i < achievements.size(); ++i) {
        // The stored mark is asked first, which spares the tallies of achievements already earned.
        // It also keeps an achievement earned when new content makes its condition false again.
        if (isEarned(achievements[i]) || !achievements[i].holds(masters))
            continue;
        GameStore::setInt(SavedSlot(SavedKey::ACHIEVEMENT, achievements[i].name), 1);
        earned.push_back(&achievements[i]);
    }
    return earned;
}
