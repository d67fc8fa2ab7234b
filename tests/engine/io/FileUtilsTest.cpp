/*
 * Reads files by names relative to a resource root and checks that names leading out of it are
 * refused. The fixture builds a small tree, points the FileUtils singleton at its resources folder
 * and captures the log, so a test can check both the result and whether anything was logged. A
 * missing file is silent, while a refused name costs one log line; both read as empty.
 */
#include "engine/io/FileUtils.h"

#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resources folder with a sibling outside it, so escapes have something real to reach.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = base / "resources";
        fs::create_directories(root / "csv");
        // The explicit length keeps the NUL in the middle. Counted out, 18 bytes are written in
        // the literal and the 19th is its own terminator, so the file ends in a NUL too.
        writeFile(root / "csv" / "items.csv", std::string("id,name\n1,\xE3\x81\x82\0tail", 19));
        writeFile(base / "secret.txt", "outside");
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override { FileUtils::getInstance()->setResourceRoot(previousRoot); }
    static void writeFile(const fs::path& path, const std::string& contents) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(path, std::ios::binary) << contents;
    }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-fileutils"};
    // Initialised from the member above, so the two must stay in this order.
    fs::path base = temporaryFolder.getPath();
    fs::path root;
    std::string previousRoot;
    testing_support::LogCapture log;
};

TEST_F(FileUtilsTest, ReadsAFileWholeIncludingNulBytes) {
    FileUtils* files = FileUtils::getInstance();
    std::string text = files->getStringFromFile("csv/items.csv");
    EXPECT_EQ(text, std::string("id,name\n1,\xE3\x81\x82\0tail", 19));
    std::vector<uint8_t> data = files->getDataFromFile("csv/items.csv");
    EXPECT_EQ(std::string(data.begin(), data.end()), text);
    EXPECT_TRUE(files->isFileExist("csv/items.csv"));
    EXPECT_EQ(fs::path(files->fullPathForFilename("csv/items.csv")), root / "csv" / "items.csv");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(FileUtilsTest, MissingFilesReadAsEmptyWithoutLogging) {
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile("csv/nothing.csv"), "");
    EXPECT_TRUE(files->getDataFromFile("csv/nothing.csv").empty());
    EXPECT_FALSE(files->isFileExist("csv/nothing.csv"));
    // A folder exists but is not a file.
    EXPECT_FALSE(files->isFileExist("csv"));
    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(FileUtilsTest, InnerDotDotThatStaysInsideIsAllowed) {
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("csv/../csv/./items.csv").substr(0, 7), "id,name");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(FileUtilsTest, RefusesEveryWayOutOfTheFolderWithOneLogLine) {
    fs::create_symlink(base / "secret.txt", root / "link-out.txt");
    fs::create_directory_symlink(base, root / "dir-out");
    // Even a path to a file inside the root is refused when it is absolute.
    const std::string absoluteInside = (root / "csv" / "items.csv").string();
    const char* escapes[] = {"../secret.txt", "csv/../../secret.txt", "/etc/passwd",
                             "link-out.txt",  "dir-out/secret.txt",   absoluteInside.c_str()};
    FileUtils* files = FileUtils::getInstance();
    for (const char* name : escapes) {
        SCOPED_TRACE(name);
        // Cleared for each name, and counted right after the first read, before the two calls
        // below can add lines of their own.
        log.clear();
        EXPECT_EQ(files->getStringFromFile(name), "");
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find(name), std::string::npos) << log.getLines()[0];
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_FALSE(files->isFileExist(name));
    }
}

TEST_F(FileUtilsTest, SymlinkThatStaysInsideIsFollowed) {
    fs::create_symlink(root / "csv" / "items.csv", root / "alias.csv");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("alias.csv").substr(0, 7), "id,name");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(FileUtilsTest, ListsTheRegularFilesOfAFolderSorted) {
    // Made after items.csv yet expected before it, so the order has to come from sorting and not
    // from creation; the sub folder is left out.
    writeFile(root / "csv" / "a.csv", "a");
    fs::create_directory(root / "csv" / "sub");
    std::vector<std::string> expected{"csv/a.csv", "csv/items.csv"};
    EXPECT_EQ(FileUtils::getInstance()->listFiles("csv"), expected);
    EXPECT_TRUE(FileUtils::getInstance()->listFiles("nothing").empty());
}

TEST_F(FileUtilsTest, ARootGivenWithATrailingSlashStillContainsItsFiles) {
    FileUtils::getInstance()->setResourceRoot(root.string() + "/");
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("csv/items.csv"));
    EXPECT_TRUE(log.getLines().empty());
}

} // namespace
