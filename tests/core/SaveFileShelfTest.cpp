#include "core/SaveFileShelf.h"

#include "CoreSandbox.h"
#include "core/SavedKeyTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace {

// A queued file that no longer checks (changed after it was queued) is refused at the start: the store
// keeps its rows and the file stays beside it, renamed, for the player to look at.
TEST(SaveFileShelfTest, AQueuedFileThatIsRefusedAtTheStartChangesNothingAndIsKeptAside) {
    CoreSandbox sandbox;
    sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 12);
    const auto before = sandbox.getStore()->getAllRows();
    const std::string pending = sandbox.getDataFolder() + "/" + SaveFileShelf::pendingImportFileName;
    std::ofstream(pending) << "orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY 99999\ncrc32 00000000\n";

    SaveFileShelf::setUp(sandbox.getDataFolder());
    EXPECT_EQ(sandbox.getStore()->getAllRows(), before);
    EXPECT_FALSE(std::filesystem::exists(pending));
    EXPECT_TRUE(std::filesystem::exists(pending + ".refused"));
}

std::set<std::string> listFolder(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(SaveFileShelfTest, WithNothingQueuedTheStartChangesNothing) {
    CoreSandbox sandbox;
    sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 12);
    const auto before = sandbox.getStore()->getAllRows();
    const auto files = listFolder(sandbox.getDataFolder());
    SaveFileShelf::setUp(sandbox.getDataFolder());
    EXPECT_EQ(sandbox.getStore()->getAllRows(), before);
    EXPECT_EQ(listFolder(sandbox.getDataFolder()), files);
}

// The hands a browser lends the shelf, held by the test: what was offered and where a pick is to go.
class SaveFileShelfHandOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A game in progress: a store without rows has no save to export.
        sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 12);
        SaveFileShelf::setUp(sandbox.getDataFolder());
        SaveFileShelf::installPlayerFiles({[this](const std::string& path, const std::string& name) {
                                               offeredPath = path;
                                               offeredName = name;
                                           },
                                           [this](const std::string& path) { pickPath = path; }});
        SaveFileShelf::listenForPick(this, [this](const SaveTransfer::Outcome& outcome) { heard = outcome; });
    }

    void TearDown() override {
        SaveFileShelf::stopListeningForPick(this);
        SaveFileShelf::installPlayerFiles({});
    }

    // The player picks a file with these bytes.
    void pick(const std::string& bytes) {
        SaveFileShelf::askPlayerForImport();
        ASSERT_EQ(pickPath, sandbox.getDataFolder() + "/" + SaveFileShelf::pickedFileName);
        std::ofstream(pickPath, std::ios::binary) << bytes;
        SaveFileShelf::answerPick(true);
    }

    std::string exportBytes() {
        EXPECT_TRUE(SaveFileShelf::exportForPlayer().succeeded);
        return readFile(SaveFileShelf::getExportPath());
    }

    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::string getPendingPath() const {
        return sandbox.getDataFolder() + "/" + SaveFileShelf::pendingImportFileName;
    }

    CoreSandbox sandbox;
    std::string offeredPath;
    std::string offeredName;
    std::string pickPath;
    std::optional<SaveTransfer::Outcome> heard;
};

TEST_F(SaveFileShelfHandOffTest, TheExportIsOfferedUnderADatedName) {
    ASSERT_TRUE(SaveFileShelf::handsFilesToPlayer());
    exportBytes();
    EXPECT_EQ(offeredPath, SaveFileShelf::getExportPath());
    EXPECT_TRUE(std::regex_match(offeredName, std::regex(R"(orvanta-\d{4}-\d\d-\d\d\.save)"))) << offeredName;
}

// A picked file is checked as the shelf's own would be: a sound one is queued byte for byte, anything
// else queues nothing; the picked copy is gone either way and the listener hears the outcome.
TEST_F(SaveFileShelfHandOffTest, APickedFileIsQueuedOnlyWhenItChecks) {
    sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 321);
    const std::string sound = exportBytes();
    const struct {
        const char* what;
        std::string bytes;
        bool queued;
    } cases[] = {
        {"sound", sound, true},
        {"cut short", sound.substr(0, sound.size() - 3), false},
        {"not a save", "a shopping list\n", false},
        {"empty", "", false},
    };
    for (const auto& each : cases) {
        std::filesystem::remove(getPendingPath());
        heard.reset();
        pick(each.bytes);
        ASSERT_TRUE(heard) << each.what;
        EXPECT_EQ(heard->succeeded, each.queued) << each.what << ": " << heard->message;
        EXPECT_EQ(std::filesystem::exists(getPendingPath()), each.queued) << each.what;
        EXPECT_FALSE(std::filesystem::exists(pickPath)) << each.what;
        if (each.queued)
            EXPECT_EQ(readFile(getPendingPath()), sound);
    }
}

// The panel that asked may be gone when the answer comes: the answer is still carried out (the player
// confirmed it) and reaches nobody; another owner cannot withdraw the listener; a cancelled pick
// changes nothing.
TEST_F(SaveFileShelfHandOffTest, AnAnswerReachesOnlyAListenerStillThere) {
    const std::string sound = exportBytes();
    const auto files = listFolder(sandbox.getDataFolder());
    SaveFileShelf::askPlayerForImport();
    SaveFileShelf::answerPick(false);
    EXPECT_FALSE(heard);
    EXPECT_EQ(listFolder(sandbox.getDataFolder()), files);

    int other = 0;
    SaveFileShelf::stopListeningForPick(&other);
    pick(sound);
    EXPECT_TRUE(heard && heard->succeeded);

    heard.reset();
    std::filesystem::remove(getPendingPath());
    SaveFileShelf::stopListeningForPick(this);
    pick(sound);
    EXPECT_FALSE(heard);
    EXPECT_TRUE(std::filesystem::exists(getPendingPath()));
}

} // namespace
