#include "app/ResourceFolder.h"

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The order the program looks for its resources in, and what makes a folder count as one, on scratch
// folders laid out as a build tree and an installed prefix.

namespace {

namespace fs = std::filesystem;

const std::string treeResources = ORVANTA_SOURCE_ROOT "/resources";

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("ORVANTA_RESOURCES"))
            previousOverride = value;
        unsetenv("ORVANTA_RESOURCES");
        fs::create_directories(path("prefix/bin"));
        fs::create_directories(path("prefix/share/orvanta/Images"));
        fs::create_directories(path("no-images/csv"));
        std::ofstream(path("plain-file")) << "not a folder";
    }
    void TearDown() override {
        if (previousOverride)
            setenv("ORVANTA_RESOURCES", previousOverride->c_str(), 1);
        else
            unsetenv("ORVANTA_RESOURCES");
    }

    std::string path(const std::string& name) const { return (fs::path(scratch.getPath()) / name).string(); }

    testing_support::TemporaryFolder scratch{"orvanta-resource-folder"};
    std::optional<std::string> previousOverride;
};

TEST_F(ResourceFolderTest, WithoutTheEnvironmentTheTreeComesBeforeTheInstalledFolder) {
    EXPECT_EQ(ResourceFolder::getCandidates(path("prefix/bin/orvanta")),
              (std::vector<std::string>{treeResources, path("prefix/share/orvanta")}));
    // The tree is there in this build, so it is what the program reads.
    EXPECT_EQ(ResourceFolder::findFirst(ResourceFolder::getCandidates(path("prefix/bin/orvanta"))),
              treeResources);
}

TEST_F(ResourceFolderTest, AProgramWithoutAKnownPathHasOnlyTheTree) {
    EXPECT_EQ(ResourceFolder::getCandidates(fs::path()), std::vector<std::string>{treeResources});
}

TEST_F(ResourceFolderTest, TheEnvironmentAloneIsTriedWhenSetEvenIfItIsNoResourcesFolder) {
    setenv("ORVANTA_RESOURCES", path("missing").c_str(), 1);
    std::vector<std::string> candidates = ResourceFolder::getCandidates(path("prefix/bin/orvanta"));
    EXPECT_EQ(candidates, std::vector<std::string>{path("missing")});
    std::string error;
    EXPECT_EQ(ResourceFolder::findFirst(candidates, &error), std::nullopt);
    EXPECT_NE(error.find(path("missing")), std::string::npos) << error;

    // An empty value is no choice: the usual places are searched.
    setenv("ORVANTA_RESOURCES", "", 1);
    EXPECT_EQ(ResourceFolder::getCandidates(path("prefix/bin/orvanta")).size(), 2u);
}

TEST_F(ResourceFolderTest, TheFirstFolderWithImagesWins) {
    struct Case {
        std::vector<std::string> candidates;
        std::optional<std::string> found;
    };
    const std::string installed = path("prefix/share/orvanta");
    const Case cases[] = {
        {{installed, treeResources}, installed},
        {{path("missing"), installed}, installed},
        {{path("no-images"), path("plain-file"), installed}, installed},
        {{path("missing"), path("no-images"), path("plain-file")}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.candidates));
        std::string error;
        EXPECT_EQ(ResourceFolder::findFirst(c.candidates, &error), c.found);
        if (c.found)
            continue;
        // One line that names every place tried and the way out.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find("ORVANTA_RESOURCES"), std::string::npos) << error;
        for (const std::string& candidate : c.candidates)
            EXPECT_NE(error.find(candidate), std::string::npos) << error;
    }
}

// The reader refuses what a link takes out of the folder, so the start refuses such a folder with one line
// naming the link; a link that stays inside is read like any file.
TEST_F(ResourceFolderTest, AFolderWithALinkLeadingOutOfItIsRefusedNamingTheLink) {
    fs::create_directories(path("outside/Images"));
    std::ofstream(path("outside/Images/picture.png")) << "png";
    struct Case {
        const char* name;
        std::string link;
        std::string target;
        bool refused;
    };
    const Case cases[] = {
        {"a subfolder linked from outside", "Images", path("outside/Images"), true},
        {"a file linked from outside", "Images/picture.png", path("outside/Images/picture.png"), true},
        {"a link that stays inside", "Images/again.png", "picture.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = path(std::string("linked-") + std::to_string(&c - cases));
        fs::create_directories(folder + "/Images");
        std::ofstream(folder + "/Images/picture.png") << "png";
        fs::remove_all(folder + "/" + c.link);
        fs::create_symlink(c.target, folder + "/" + c.link);
        std::string error;
        EXPECT_EQ(ResourceFolder::findFirst({folder}, &error),
                  c.refused ? std::nullopt : std::optional<std::string>(folder));
        if (!c.refused)
            continue;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find(folder + "/" + c.link + " is a link out of it"), std::string::npos) << error;
    }
}

} // namespace
