/*
 * Checks the table that decides which keys and values may stand in a save. One test fills a store
 * with a row for each spec in the table and sends it through SaveTransfer. The others feed the
 * table directly: findSlot turns a key's text into a slot, checkInteger and checkText judge a
 * value by kind and range, and checkAgainstMasters compares it with the loaded masters. The check
 * functions return an empty string for an accepted value and a reason otherwise.
 */
#include "core/SavedKeyTable.h"

#include "core/Masters.h"
#include "core/SaveTransfer.h"
#include "engine/io/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::UserDefault;

namespace {

// A slot of the key's family, with an index of the kind it takes.
SavedSlot makeSlot(const SavedKeySpec& spec) {
    // Index 6 must be valid for every family that reaches the default branch, because the import
    // below has to accept the key. For the last-stage flags it is the top of the range 1 to 6. A
    // new kind of index that cannot take 6 needs a case of its own.
    switch (spec.index) {
    case SavedIndex::NONE:
        return SavedSlot(spec.key);
    case SavedIndex::SCRIPT:
        return SavedSlot(spec.key, std::string("e12_enter.txt"));
    default:
        return SavedSlot(spec.key, 6);
    }
}

// The highest value the game makes under the key, stored as its kind.
void storeHighest(UserDefault& store, const SavedKeySpec& spec) {
    const std::string key = makeSlot(spec).getText();
    switch (spec.kind) {
    case SavedKind::INTEGER:
        // The cast narrows to int, so the highest value of an integer key must fit one.
        store.setIntegerForKey(key, int(spec.high));
        break;
    case SavedKind::TIME:
        // Stored as decimal text and not as an integer: LAST_SEEN_DATE, for one, goes up to
        // 4294967295, which a signed 32-bit integer cannot hold.
        store.setStringForKey(key, std::to_string(spec.high));
        break;
    default:
        // Plain texts have no highest number, so one sample in the game's list form stands for
        // them all.
        store.setStringForKey(key, "3_1@4_2@");
        break;
    }
}

// Every key the game can write goes through a slot of the table (GameStore takes nothing else), so a store
// holding each of them at its extreme is one the import must take whole.
TEST(SavedKeyTableTest, EveryKeyTheGameCanWriteTravelsThroughExportAndImport) {
    testing_support::TemporaryFolder folder{"orvanta-saved-keys"};
    testing_support::LogCapture log;
    // The two stores need separate folders because both files are called settings.sqlite3.
    std::filesystem::create_directories(folder.getPath() + "/old");
    std::filesystem::create_directories(folder.getPath() + "/new");
    std::unique_ptr<UserDefault> played = UserDefault::openAt(folder.getPath() + "/old/settings.sqlite3");
    std::unique_ptr<UserDefault> fresh = UserDefault::openAt(folder.getPath() + "/new/settings.sqlite3");
    // Runs over the table itself, so a key added there is covered without touching this test.
    for (const SavedKeySpec& spec : SavedKeyTable::getAll())
        storeHighest(*played, spec);
    const std::string save = folder.getPath() + "/all.save";

    ASSERT_TRUE(SaveTransfer(*played).exportTo(save).succeeded);
    SaveTransfer::Outcome imported = SaveTransfer(*fresh).importFrom(save);
    ASSERT_TRUE(imported.succeeded) << imported.message;
    EXPECT_EQ(fresh->getAllRows(), played->getAllRows());
    // One row per spec: two specs that produced the same key text would overwrite each other and
    // leave fewer rows, which the comparison of the two stores alone would miss.
    EXPECT_EQ(fresh->getAllRows().size(), SavedKeyTable::getAll().size());
}

// Each slot has exactly one accepted spelling. Route 7 is written 7, so 007 is refused; otherwise
// two rows could name the same route. Stems need an index, while a key without one, such as the
// money, takes nothing after it. Picture names are lower-case parts joined by single slashes, with
// none at either end and no climbing through "..". The overlong achievement name consists of
// allowed letters, so its length alone, one above maxNameLength, refuses it.
TEST(SavedKeyTableTest, OnlyKeysInTheirCanonicalFormAreTheGames) {
    const std::string routeStem = SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST);
    const std::string readStem = SavedKeyTable::getText(SavedKey::READ_PAGES);
    const std::string slotStem = SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG);
    const std::string pictureStem = SavedKeyTable::getText(SavedKey::SEEN_PICTURE);
    const std::string achievementStem = SavedKeyTable::getText(SavedKey::ACHIEVEMENT);
    const struct {
        std::string key;
        bool known;
    } cases[] = {
        {"SAVED_KEY_CURRENT_MONEY", true},
        {"SAVED_KEY_WARP_DEPARTURE_ROUTE_ID", true},
        {"DESKTOP_HOST_TIMED_OUT_PURCHASES", true},
        {routeStem + "0", true},
        {routeStem + "202", true},
        {slotStem + "6", true},
        {readStem + "e60_beta.txt", true},
        {pictureStem + "bg/school", true},
        {pictureStem + "ending/ending_202", true},
        {SavedKeyTable::getText(SavedKey::HEARD_MUSIC) + std::string("stage6"), true},
        {achievementStem + "first_ending", true},
        {"ORVANTA_FUEL_GATHERED", true},
        {pictureStem, false},
        {pictureStem + "/bg/school", false},
        {pictureStem + "bg//school", false},
        {pictureStem + "bg/school/", false},
        {pictureStem + "../bg/school", false},
        {pictureStem + "bg/School", false},
        {achievementStem + std::string(SavedKeyTable::maxNameLength + 1, 'a'), false},
        {routeStem, false},
        {routeStem + "-1", false},
        {routeStem + "007", false},
        {routeStem + "999999999", false},
        {slotStem + "7", false},
        {slotStem + "0", false},
        {readStem, false},
        {readStem + "../e0.txt", false},
        {readStem + "E0_ENTER.TXT", false},
        {"SAVED_KEY_CURRENT_MONEY2", false},
        {"saved_key_current_money", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedKeyTable::findSlot(c.key).has_value(), c.known) << c.key;
    // The slot found is the one the text names.
    std::optional<SavedSlot> found = SavedKeyTable::findSlot(routeStem + "11");
    // An assertion and not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, SavedKey::FOUND_ROUTE_LIST);
    EXPECT_EQ(found->getText(), routeStem + "11");
}

// Both ends of the range 0 to 6 are accepted and their neighbours -1 and 7 refused. The text "6"
// is refused although the number would fit, because the kind has to match too; the date is the
// reverse case, a number kept as text, so the integer 5 is refused. Its limit, 4294967295, is 2^32
// - 1.
TEST(SavedKeyTableTest, ValuesOutsideTheGamesRangeOrKindAreNamed) {
    const SavedSlot exp(SavedKey::CURRENT_EXP);
    const SavedSlot seen(SavedKey::LAST_SEEN_DATE);
    EXPECT_EQ(SavedKeyTable::checkInteger(exp, 6), "");
    EXPECT_EQ(SavedKeyTable::checkInteger(exp, 0), "");
    EXPECT_NE(SavedKeyTable::checkInteger(exp, 7), "");
    EXPECT_NE(SavedKeyTable::checkInteger(exp, -1), "");
    EXPECT_NE(SavedKeyTable::checkText(exp, "6"), "");
    EXPECT_EQ(SavedKeyTable::checkText(seen, "4294967295"), "");
    EXPECT_NE(SavedKeyTable::checkText(seen, "4294967296"), "");
    EXPECT_NE(SavedKeyTable::checkText(seen, "12:00"), "");
    EXPECT_NE(SavedKeyTable::checkInteger(seen, 5), "");
}

// What a slot names must be in the masters: routes, products and tutorials by id, the amplifier's level
// within its range, a done tutorial holding its own id.
TEST(SavedKeyTableTest, WhatASlotNamesMustBeInTheMasters) {
    // These masters know products 1 and 20, routes 0, 1 and 202, and tutorial 4. Every other id
    // used below, such as route 13 or product 2, is therefore unknown.
    const Masters masters = Masters::parse({{"1", "ペンライト"}, {"20", "懐中時計"}}, {}, {},
                                           {{"0", "2025"}, {"1", "2031"}, {"202", "2099"}}, {{"4", "0"}});
    // An id can sit in the key or in the value: FOUND_ROUTE_LIST carries the route as its index,
    // CURRENT_ROUTE_ID as its value, and both are looked up. The amplifier's level runs from 1 to
    // 10, so 0 and 11 are refused. Tutorial 4 may hold 0 or 4 but not 5. Money names nothing in
    // the masters, so its value passes.
    const struct {
        SavedSlot slot;
        int64_t value;
        bool accepted;
    } cases[] = {
        {{SavedKey::FOUND_ROUTE_LIST, 202}, 1, true},
        {{SavedKey::FOUND_ROUTE_LIST, 13}, 1, false},
        {{SavedKey::CURRENT_ROUTE_ID}, 1, true},
        {{SavedKey::CURRENT_ROUTE_ID}, 13, false},
        {{SavedKey::WARP_DEPARTURE_ROUTE_ID}, 13, false},
        {{SavedKey::PURCHAED_PRODUCT_LIST, 20}, 1, true},
        {{SavedKey::FOUND_PRODUCT_LIST, 2}, 1, false},
        {{SavedKey::ARCHIVE, 1}, 10, true},
        {{SavedKey::ARCHIVE, 1}, 11, false},
        {{SavedKey::ARCHIVE, 1}, 0, false},
        {{SavedKey::ARCHIVE, 2}, 1, false},
        {{SavedKey::TUTORIAL, 4}, 4, true},
        {{SavedKey::TUTORIAL, 4}, 0, true},
        {{SavedKey::TUTORIAL, 4}, 5, false},
        {{SavedKey::TUTORIAL, 5}, 5, false},
        {{SavedKey::CURRENT_MONEY}, 123, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedKeyTable::checkAgainstMasters(c.slot, c.value, masters).empty(), c.accepted)
            << c.slot.getText() << " " << c.value;
}

// Read pages name a packaged script and, in the order the reader writes them, pages it has: so a save
// holds at most one such row per script, each no longer than its script.
TEST(SavedKeyTableTest, ReadPagesMustBePagesOfAPackagedScript) {
    Masters masters;
    // Gives the script three pages, which makes 3 the highest page number accepted below.
    masters.setScriptPageCounts({{"e0_enter.txt", 3}});
    // Each page number is followed by @, and the numbers must rise: "1@2@3@" passes, "1@1@"
    // repeats a page, "2@1@" goes backwards and "1@2" lacks its last @. Pages count from 1, so 0
    // is refused, and so is 4, beyond the last page. A leading zero as in "01@" would be a second
    // spelling of page 1. An empty text means that no page has been read and is accepted.
    const struct {
        const char* script;
        const char* value;
        bool accepted;
    } cases[] = {
        {"e0_enter.txt", "1@2@3@", true}, {"e0_enter.txt", "2@", true},    {"e0_enter.txt", "", true},
        {"e9_enter.txt", "1@", false},    {"e0_enter.txt", "4@", false},   {"e0_enter.txt", "0@", false},
        {"e0_enter.txt", "01@", false},   {"e0_enter.txt", "1@1@", false}, {"e0_enter.txt", "2@1@", false},
        {"e0_enter.txt", "1@2", false},   {"e0_enter.txt", "x@", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedKeyTable::checkAgainstMasters({SavedKey::READ_PAGES, std::string(c.script)}, c.value,
                                                     masters)
                      .empty(),
                  c.accepted)
            << c.script << " " << c.value;
    // Other texts are not the masters' business.
    EXPECT_EQ(
        SavedKeyTable::checkAgainstMasters({SavedKey::HOST_TIMED_OUT_PURCHASES}, std::string("x"), masters),
        "");
}

} // namespace
