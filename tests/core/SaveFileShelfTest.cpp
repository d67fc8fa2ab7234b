#include "core/SaveFileShelf.h"

#include "CoreSandbox.h"
#include "core/SavedKeys.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// A queued file that no longer checks (changed after it was queued) is refused at the start: the store
// keeps its rows and the file stays beside it, renamed, for the player to look at.
TEST(SaveFileShelfTest, AQueuedFileThatIsRefusedAtTheStartChangesNothingAndIsKeptAside) {
    CoreSandbox sandbox;
    sandbox.getStore()->setIntegerForKey(SavedKeys::CURRENT_MONEY, 12);
    const auto before = sandbox.getStore()->getAllRows();
    const std::string pending = sandbox.getDataFolder() + "/" + SaveFileShelf::pendingImportFileName;
    std::ofstream(pending) << "orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY 99999\ncrc32 00000000\n";

    SaveFileShelf::setUp(sandbox.getDataFolder(), {});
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
    sandbox.getStore()->setIntegerForKey(SavedKeys::CURRENT_MONEY, 12);
    const auto before = sandbox.getStore()->getAllRows();
    const auto files = listFolder(sandbox.getDataFolder());
    SaveFileShelf::setUp(sandbox.getDataFolder(), {});
    EXPECT_EQ(sandbox.getStore()->getAllRows(), before);
    EXPECT_EQ(listFolder(sandbox.getDataFolder()), files);
}

} // namespace
