/*
 * Checks that engine::TemporaryFolder::create makes a new folder under $TMPDIR, or gives no value
 * and a reason when it cannot. The fixture saves the variable before each test and restores it
 * after, because the environment is shared by the whole process. The tests point it at a scratch
 * folder of their own, where they can see what was made.
 */
#include "engine/io/TemporaryFolder.h"

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// $TMPDIR set for one test and put back as it was.
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* value = std::getenv("TMPDIR");
        // Copied into a string, because the pointer from getenv may no longer hold once setenv
        // changes the variable.
        if (value)
            previous = value;
    }
    void TearDown() override {
        // A variable that was unset is removed again, since set but empty is a different state.
        if (previous)
            setenv("TMPDIR", previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    std::optional<std::string> previous;
};

TEST_F(TemporaryFolderTest, EachFolderIsNewEmptyAndNamedByItsPrefixUnderTmpdir) {
    testing_support::TemporaryFolder base;
    setenv("TMPDIR", base.getPath().c_str(), 1);
    // A text that create would not write, so the check at the end shows that success leaves the
    // error alone.
    std::string error = "untouched";
    std::optional<std::string> first = engine::TemporaryFolder::create("orvanta-autoplay", &error);
    std::optional<std::string> second = engine::TemporaryFolder::create("orvanta-autoplay", &error);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& made : {*first, *second}) {
        SCOPED_TRACE(made);
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_TRUE(fs::is_empty(made));
        EXPECT_EQ(fs::path(made).parent_path(), fs::path(base.getPath()));
        // The dash belongs to the expected start; what follows it is left open.
        EXPECT_EQ(fs::path(made).filename().string().rfind("orvanta-autoplay-", 0), 0u);
    }
    EXPECT_EQ(error, "untouched");
}

TEST_F(TemporaryFolderTest, NoFolderWithTheSystemsReasonWhenNoneCanBeMade) {
    testing_support::TemporaryFolder base;
    // In the first case TMPDIR exists but the prefix leads through a folder that does not; in the
    // second TMPDIR itself is missing.
    const struct {
        const char* name;
        std::string tmpdir;
        std::string prefix;
    } cases[] = {
        {"a prefix in a folder that is not there", base.getPath(), "missing/orvanta"},
        {"TMPDIR names no folder", base.getPath() + "/missing", "orvanta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        std::string error;
        EXPECT_EQ(engine::TemporaryFolder::create(c.prefix, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
        // The error argument may be left out, and failure must still give no value.
        EXPECT_EQ(engine::TemporaryFolder::create(c.prefix), std::nullopt);
    }
    // A failed call must not have made the missing parent folder either.
    EXPECT_TRUE(fs::is_empty(base.getPath()));
}

} // namespace
