/*
 * Checks how ScreenshotWriter names its PNG files, steps past names already taken and reports a
 * folder it cannot use. The fixture pins the time zone to UTC and supplies a small image and a
 * fixed time, so the expected names can be written out in full. Both tests pass these to
 * writeTimestamped and check the path it returns, then the files on disk or the captured log.
 */
#include "engine/sdl/ScreenshotWriter.h"

#include "engine/io/PngCodec.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fresh folder (not created yet) and UTC, so names are fixed.
class ScreenshotWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because the setenv below may change the text getenv points to.
        previousTz = tz ? tz : "";
        // Decides whether TearDown puts the old value back or removes TZ altogether.
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        image = Image{3, 2, PixelBytes(3 * 2 * 4, 200)};
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", previousTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-shots"};
    // Built from temporaryFolder's path, so it must stay declared after it.
    fs::path root = fs::path(temporaryFolder.getPath()) / "shots";
    std::string previousTz;
    bool hadTz = false;
    Image image;
    // 2026-01-02 03:04:05 UTC.
    const std::time_t when = 1767323045;
};

TEST_F(ScreenshotWriterTest, NamesByTimeAndNeverReplacesAnExistingFile) {
    fs::path folder = root / "data";
    std::string first = ScreenshotWriter::writeTimestamped(image, folder.string(), when);
    EXPECT_EQ(first, (folder / "orvanta-20260102-030405.png").string());
    std::string second = ScreenshotWriter::writeTimestamped(image, folder.string(), when);
    EXPECT_EQ(second, (folder / "orvanta-20260102-030405-1.png").string());

    // A file someone left under the next name stays as it was.
    std::ofstream(folder / "orvanta-20260102-030405-2.png") << "keep me";
    // The plain name and -1 belong to the earlier shots and -2 to the foreign file, so the search
    // must go on to -3.
    std::string third = ScreenshotWriter::writeTimestamped(image, folder.string(), when);
    EXPECT_EQ(third, (folder / "orvanta-20260102-030405-3.png").string());
    EXPECT_EQ(readFile(folder / "orvanta-20260102-030405-2.png"), "keep me");

    Image decoded;
    std::string bytes = readFile(third);
    ASSERT_TRUE(PngCodec::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded));
    EXPECT_EQ(decoded.rgba, image.rgba);
}

TEST_F(ScreenshotWriterTest, AnUnusableFolderGivesNoFileAndOneLogLine) {
    fs::create_directories(root);
    // A regular file sits where the folder should be, so no picture can be created inside it.
    std::ofstream(root / "not-a-folder") << "x";
    testing_support::LogCapture log;
    std::string written = ScreenshotWriter::writeTimestamped(image, (root / "not-a-folder").string(), when);
    EXPECT_EQ(written, "");
    ASSERT_EQ(log.getLines().size(), 1u);
    EXPECT_NE(log.getLines()[0].find("not-a-folder"), std::string::npos) << log.getLines()[0];
}

} // namespace
