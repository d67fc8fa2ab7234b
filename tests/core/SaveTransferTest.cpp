/*
 * Checks that a save can be carried from one store to another through a file, and that a file
 * failing its checks changes nothing. The fixture opens an old and a new store in separate
 * folders; SaveTransfer exports the first to a file and imports that file into the second. A
 * successful import replaces all rows of the new store and leaves a copy of the former store
 * beside it. The refusal cases write altered or hand-made files to the same path and compare the
 * rows before and after.
 */
#include "core/SaveTransfer.h"

#include "core/SavedKeyTable.h"
#include "engine/io/SaveFile.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::UserDefault;

namespace {

// Binary mode keeps the bytes exactly as written, which matters because the contents are altered
// and written again under a checksum. A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// importer that runs next sees the whole file. Truncating keeps the tail of a longer earlier case
// out of a shorter one.
void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Finds copies by the marker inside the file name, looking at the folder itself and not below it.
// The folder must exist, or the directory iterator throws.
std::vector<std::string> findAsideCopies(const std::string& folder) {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".before-import-") != std::string::npos)
            copies.push_back(entry.path().string());
    return copies;
}

class SaveTransferTest : public ::testing::Test {
protected:
    SaveTransferTest() {
        std::filesystem::create_directories(getFolder("old"));
        std::filesystem::create_directories(getFolder("new"));
        oldStore = UserDefault::openAt(getFolder("old") + "/settings.sqlite3");
        newStore = UserDefault::openAt(getFolder("new") + "/settings.sqlite3");
        // A game in progress: plain keys, stems of both families, the comfort settings, a Japanese text.
        oldStore->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 123456);
        oldStore->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 7);
        oldStore->setStringForKey(SavedKeyTable::getText(SavedKey::ACTIVE_MATERIAL_LIST), "3_1,4_2,5_6");
        // getText returns a C string, so the stem is made a std::string before its index is
        // appended; adding two C strings would not compile.
        oldStore->setIntegerForKey(std::string(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST)) + "12", 1);
        oldStore->setIntegerForKey(std::string(SavedKeyTable::getText(SavedKey::ARCHIVE)) + "1", 4);
        oldStore->setStringForKey(std::string(SavedKeyTable::getText(SavedKey::READ_PAGES)) + "e0_enter.txt",
                                  "1,2,3");
        oldStore->setIntegerForKey(SavedKeyTable::getText(SavedKey::MUSIC_VOLUME), 40);
        oldStore->setStringForKey(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO),
                                  "{\"eventFileName\":\"ひかり.txt\"}");
        newStore->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 5);
        // The old store has no row for this tutorial, so equal rows after the import prove that
        // the new store was replaced and not merged. The money, 5 here against 123456 there, shows
        // that shared keys are overwritten.
        newStore->setIntegerForKey(SavedKeyTable::getText(SavedKey::TUTORIAL) + std::string("3"), 1);
    }

    std::string getFolder(const std::string& name) const { return folder.getPath() + "/" + name; }
    std::string getSavePath() const { return folder.getPath() + "/carried.orvanta-save"; }

    // Members are destroyed in reverse order, so both stores are released before the temporary
    // folder that holds their files. Keep the folder declared first.
    testing_support::TemporaryFolder folder{"orvanta-save-transfer"};
    testing_support::LogCapture log;
    std::unique_ptr<UserDefault> oldStore;
    std::unique_ptr<UserDefault> newStore;
};

TEST_F(SaveTransferTest, ExportThenImportIntoAnotherFolderGivesTheSameRows) {
    SaveTransfer::Outcome exported = SaveTransfer(*oldStore).exportTo(getSavePath());
    ASSERT_TRUE(exported.succeeded) << exported.message;
    SaveTransfer::Outcome imported = SaveTransfer(*newStore).importFrom(getSavePath());
    ASSERT_TRUE(imported.succeeded) << imported.message;

    EXPECT_EQ(newStore->getAllRows(), oldStore->getAllRows());
    // Another connection sees the same: the rows were committed, not only held by the importer.
    EXPECT_EQ(UserDefault::openAt(getFolder("new") + "/settings.sqlite3")->getAllRows(),
              oldStore->getAllRows());
    // The eight rows written by the fixture; without this count, two empty stores would also
    // compare equal.
    EXPECT_EQ(oldStore->getAllRows().size(), 8u);
}

TEST_F(SaveTransferTest, ImportKeepsTheReplacedStoreAsideWithItsRows) {
    // Read before the import, because afterwards these rows exist only in the copy set aside.
    std::vector<UserDefault::Row> before = newStore->getAllRows();
    ASSERT_TRUE(SaveTransfer(*oldStore).exportTo(getSavePath()).succeeded);
    SaveTransfer::Outcome imported = SaveTransfer(*newStore).importFrom(getSavePath());
    ASSERT_TRUE(imported.succeeded) << imported.message;

    std::vector<std::string> copies = findAsideCopies(getFolder("new"));
    ASSERT_EQ(copies.size(), 1u);
    // The outcome's message must give the copy's path, so that the player can find the former
    // save.
    EXPECT_NE(imported.message.find(copies[0]), std::string::npos) << imported.message;
    // The copy is opened as a store in its own right, so it has to be a complete database and not
    // just a file with the right name.
    EXPECT_EQ(UserDefault::openAt(copies[0])->getAllRows(), before);
}

// A file that must not enter the store: the store keeps every row and nothing is copied aside.
TEST_F(SaveTransferTest, DamagedOrForeignFilesChangeNothing) {
    ASSERT_TRUE(SaveTransfer(*oldStore).exportTo(getSavePath()).succeeded);
    const std::string good = readFile(getSavePath());
    std::string flipped = good;
    // Turns 123456 into 923456 and leaves the checksum line alone: the value would still be valid,
    // so the checksum is what has to catch it.
    flipped[good.find("123456")] = '9';

    // The hand-made contents go through SaveFile::seal, which gives them a valid ending, so their
    // refusal has to come from the key and value rules and not from the checksum. 4294967296 is
    // 2^32, one more than 32 bits can hold, and 7 products exceed the 6 a route takes. In the last
    // case %20 is shown decoded as a space, while %0A and %00 stay escaped in the message, so a
    // key cannot start a new line there.
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"one digit changed", flipped, "checksum"},
        {"half the file", good.substr(0, good.size() / 2), "cut short"},
        {"a foreign key", engine::SaveFile::seal("orvanta-save 1\ninteger OTHER_GAME_GOLD 3\n"),
         "\"OTHER_GAME_GOLD\" is not one of this game's"},
        {"a stem without its index", engine::SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_ARCHIVE 3\n"),
         "is not one of this game's"},
        {"an index that is not a number",
         engine::SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_TUTORIALx 1\n"),
         "is not one of this game's"},
        {"an integer the game cannot hold",
         engine::SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY 4294967296\n"),
         "out of range"},
        {"more products on a route than it takes",
         engine::SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_CURRENT_EXP 7\n"), "out of range 0 to 6"},
        {"an index with a leading zero",
         engine::SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_FOUND_ROUTE_LIST01 1\n"),
         "is not one of this game's"},
        {"a picture seen twice over",
         engine::SaveFile::seal("orvanta-save 1\ninteger ORVANTA_SEEN_PICTURE_bg/school 2\n"),
         "out of range 0 to 1"},
        {"less than no fuel gathered",
         engine::SaveFile::seal("orvanta-save 1\ninteger ORVANTA_FUEL_GATHERED -1\n"), "out of range"},
        {"an achievement's name with a capital",
         engine::SaveFile::seal("orvanta-save 1\ninteger ORVANTA_ACHIEVEMENT_First 1\n"),
         "is not one of this game's"},
        {"a text where the game keeps an integer",
         engine::SaveFile::seal("orvanta-save 1\ntext SAVED_KEY_CURRENT_MONEY 5\n"),
         "where the game keeps an integer"},
        {"a text file", "money=5\n", "not an Orvanta save file"},
        {"a key with a forged line",
         engine::SaveFile::seal("orvanta-save 1\ninteger X%0Aimported%20every%00thing 3\n"),
         "\"X%0Aimported every%00thing\" is not one of this game's"},
    };
    const std::vector<UserDefault::Row> before = newStore->getAllRows();
    // One store serves all cases and before is taken once, so a row let in by any case fails that
    // case's comparison.
    for (const Case& each : cases) {
        writeFile(getSavePath(), each.contents);
        SaveTransfer::Outcome outcome = SaveTransfer(*newStore).importFrom(getSavePath());
        EXPECT_FALSE(outcome.succeeded) << each.name;
        // The reason is checked as well as the failure, so a file refused on other grounds than
        // the intended one does not pass.
        EXPECT_NE(outcome.message.find(each.reason), std::string::npos)
            << each.name << ": " << outcome.message;
        EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << each.name;
        EXPECT_EQ(newStore->getAllRows(), before) << each.name;
    }
    // Checked once after the loop, which covers every case: a copy may be made only once a file
    // has been accepted.
    EXPECT_TRUE(findAsideCopies(getFolder("new")).empty());
    SaveTransfer::Outcome missing = SaveTransfer(*newStore).importFrom(getFolder("nowhere") + "/save");
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(newStore->getAllRows(), before);
}

// A key outside the game's own progress, written by the host, has to be in the key table too, or
// the import would refuse the whole file as foreign.
TEST_F(SaveTransferTest, TheHostsOwnKeyTravelsWithTheSave) {
    const char* hostKey = SavedKeyTable::getText(SavedKey::HOST_TIMED_OUT_PURCHASES);
    oldStore->setStringForKey(hostKey, "boost_5");
    ASSERT_TRUE(SaveTransfer(*oldStore).exportTo(getSavePath()).succeeded);
    EXPECT_TRUE(SaveTransfer(*newStore).importFrom(getSavePath()).succeeded);
    EXPECT_EQ(newStore->getStringForKey(hostKey), "boost_5");
}

TEST_F(SaveTransferTest, ExportIntoAFolderThatIsMissingFailsAndLeavesNothing) {
    SaveTransfer::Outcome outcome = SaveTransfer(*oldStore).exportTo(getFolder("nowhere") + "/save");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.message.find("cannot write"), std::string::npos);
    // The export must not create the missing parent folder, so a failed attempt leaves no trace on
    // disk.
    EXPECT_FALSE(std::filesystem::exists(getFolder("nowhere")));
}

} // namespace
