// The script check against small scripts in a resources folder with the packaged fonts: the window's
// limits at their edges, the stage the pages build (which picture is there to remove or move), the
// overlays left running, and the values of every tag.
#include "story/EventScriptCheck.h"

#include "core/GameIds.h"
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/PackagedFonts.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Finding {
    int line;
    bool isError;
    // A part of the message, looked for with find, so it should be distinctive enough to fit no
    // other problem.
    const char* text;
};

// The findings stand in the order the check reports them, because the test compares the two lists
// index by index. An empty list means the script must pass without even a warning.
struct CheckCase {
    const char* name;
    const char* script;
    std::vector<Finding> findings;
};

// Makes the missing parent folders first, as an ofstream does not create them. Binary mode keeps
// each line end as written on every platform, and the temporary stream closes at the end of the
// statement, so the text is on disk before a check reads it. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Product 1 exists, route 5 has two choices, and there is one background and one picture.
class EventScriptCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override {
        testing_support::copyPackagedFonts(folder.getPath());
        fs::path root = folder.getPath();
        // Ids 1 and 2 are products here, so the clean script may give item 2, while ITEM_ID=3 and
        // the 0 that a malformed id is read as are both reported.
        writeFile(root / "csv/product_master.csv",
                  "1,はじまりの歌,0,最初の言霊,0,10,5,10,0\n2,光の歌,0,次の言霊,0,10,5,10,0\n");
        // The third column is the route a choice belongs to: both rows say 5, which is why TERMS=5
        // passes and TERMS=6 is reported as a route without a choice.
        writeFile(root / "csv/stage_master.csv", "1,1,5,6,0-50,進む,0\n2,1,5,7,51-100,戻る,0\n");
        writeFile(root / "Images/event/bg/room.png", "picture");
        writeFile(root / "Images/event/chara/a.png", "picture");
        previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(folder.getPath());
    }

    // Drops the font configurations and autoreleased objects made under the test folder before the
    // old root returns, so the next test does not get leftovers of this one. The folder member
    // lives until the fixture is destroyed, which is after this.
    void TearDown() override {
        engine::BMFontConfiguration::removeCachedConfigurations();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot);
    }

    // Writes the script under events/ and checks it there. The file name matters to the result, as
    // it tells whether the event plays over the stage and on which route; the second argument
    // comes back as each problem's path and stays e1_enter.txt whatever the name.
    std::vector<ContentProblem> check(const std::string& script,
                                      const std::string& fileName = "e1_enter.txt") {
        writeFile(fs::path(folder.getPath()) / "events" / fileName, script);
        return EventScriptCheck().checkFile(fileName, "e1_enter.txt");
    }

    testing_support::LogCapture quiet;
    testing_support::TemporaryFolder folder{"orvanta-script-check"};
    std::string previousRoot;
};

TEST_P(EventScriptCheckTest, FindsExactlyTheExpectedProblems) {
    const CheckCase& c = GetParam();
    std::vector<ContentProblem> problems = check(c.script);
    // Collected up front so that a wrong count prints every problem found, not just the two
    // numbers.
    std::string all;
    for (const ContentProblem& problem : problems)
        all += "\n  " + problem.toString();
    // Has to stop the test here: the loop below uses the problems' index on the findings and would
    // read past their end if more problems came than expected.
    ASSERT_EQ(problems.size(), c.findings.size()) << "found:" << all;
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, c.findings[i].line) << problems[i].toString();
        EXPECT_EQ(problems[i].isError, c.findings[i].isError) << problems[i].toString();
        EXPECT_NE(problems[i].message.find(c.findings[i].text), std::string::npos)
            << problems[i].toString() << "\n  expected: " << c.findings[i].text;
        EXPECT_EQ(problems[i].path, "e1_enter.txt");
    }
}

const CheckCase cases[] = {
    {"EveryTagUsedWellIsClean",
     "メモ：ページの前の行は出ない。\n"
     "<PAGE>\n"
     "<BG=room.png>\n"
     "<IMAGE=Images/event/chara/a.png POS=160,228 SIZE=180,240 TAG=1 FADE>\n"
     "<SPEAKER=ひかり>\n"
     "<MOVE_IMAGE TAG=1 POS=100,228>\n"
     "<COLOR_IMAGE TAG=1 COLOR=0,128,255>\n"
     "<CHANGE_BGM=4>\n"
     "<PLAY_SE=1>\n"
     "<TERMS=100>\n"
     "<TERMS=5>\n"
     "<GET_ITEM ITEM_ID=2>\n"
     "こんにちは。\n"
     "</PAGE>\n"
     "<PAGE>\n"
     "<NIKO>\n"
     "<END_NIKO>\n"
     "<FUTURE_MESSAGE>\n"
     "<PAGE>\n"
     "<REMOVE=100>\n"
     "<END_FUTURE_MESSAGE>\n"
     "<REMOVE=1>\n"
     "<BG=CLEAR>\n"
     "<CHANGE_SCENE>\n"
     "<REFRESH>\n"
     "<PAGE>\n"
     "<SPEAKER=>\n"
     "おしまい。\n",
     {}},
    {"EighteenFullWidthCharactersFitNineteenDoNot",
     "<PAGE>\n"
     "あいうえおかきくけこさしすせそたちつ\n"
     "あいうえおかきくけこさしすせそたちつて\n",
     {{3, true, "the window holds 297"}}},
    // The larger text holds fifteen full-width characters a row and four rows a window.
    {"APageOutrunningTheLargerWindowIsNotedAtTheLineThatPassesIt",
     "<PAGE>\n"
     "あいうえおかきくけこさしすせそ\n"
     "あいうえおかきくけこさしすせそ\n"
     "あいうえおかきくけこさしすせそ\n"
     "<PAGE>\n"
     "あいうえおかきくけこさしすせそた\n"
     "あいうえおかきくけこさしすせそた\n"
     "あいうえおかきくけこさしすせそた\n",
     {{8, false, "page 2 passes 4 rows here at the larger text size"}}},
    {"ThreeLinesFitAPageTheFourthDoesNot",
     "<PAGE>\n一行目\n二行目\n三行目\n<PAGE>\n一行目\n二行目\n三行目\n四行目\n",
     {{9, true, "page 2 has more than 3 lines"}}},
    {"EightCharactersFitTheNamePlateNineDoNot",
     "<PAGE>\n<SPEAKER=あいうえおかきく>\n<SPEAKER=あいうえおかきくけ>\n",
     {{3, true, "the plate holds 118"}}},
    // Private-use characters: no font has them, whatever texts the font generator collects.
    {"GlyphsTheFontLacksInDialogueAndSpeaker",
     "<PAGE>\n<SPEAKER=\xEE\x80\x80>\n\xEE\x80\x80と\xEF\xA3\xBF\n",
     {{2, true, "the speaker shows U+E000"}, {3, true, "U+E000"}, {3, true, "U+F8FF"}}},
    {"APictureLivesFromItsImageUntilRemoveOrRefresh",
     "<PAGE>\n"
     "<IMAGE=Images/event/chara/a.png SIZE=10,10 TAG=1>\n"
     "<IMAGE=Images/event/chara/a.png SIZE=10,10 TAG=2>\n"
     "<PAGE>\n"
     "<MOVE_IMAGE TAG=1 POS=1,1>\n"
     "<REMOVE=1>\n"
     "<COLOR_IMAGE TAG=1 COLOR=1,1,1>\n"
     "<REFRESH>\n"
     "<REMOVE=2>\n",
     {{7, true, "no picture 1"}, {9, true, "no picture 2"}}},
    {"TheSilhouetteIsRemovableOnlyWhileTheMonitorShows",
     "<PAGE>\n<REMOVE=100>\n<FUTURE_MESSAGE>\n<MOVE_IMAGE TAG=100 "
     "POS=1,1>\n<PAGE>\n<REMOVE=100>\n<REMOVE=100>\n"
     "<END_FUTURE_MESSAGE>\n",
     {{2, true, "no picture 100"}, {4, true, "no picture 100"}, {7, true, "no picture 100"}}},
    {"TheMonitorsOwnPageMustNotCloseItOrTakeItsSilhouette",
     "<PAGE>\n<FUTURE_MESSAGE>\n<REMOVE=100>\n<END_FUTURE_MESSAGE>\n<PAGE>\n<FUTURE_MESSAGE>\n<PAGE>\n"
     "<END_NIKO>\n",
     {{3, true, "REMOVE=100 on the page that opens the monitor (line 2)"},
      {4, true,
       "<END_FUTURE_MESSAGE> on the page that opens the monitor (line 2): the monitor never shows"}}},
    {"OverlaysLeftRunningPointAtTheTagThatStartedThem",
     "<PAGE>\n<NIKO>\n<PAGE>\n<REFRESH>\n<FUTURE_MESSAGE>\n<PAGE>\n<END_NIKO>\n<END_NIKO>\n<FUTURE_MESSAGE>"
     "\n",
     {{2, true, "<NIKO> runs on to <REFRESH>"},
      {8, false, "closes nothing"},
      {9, true, "runs on to the end of the script"}}},
    {"ValuesOutOfTheirRangeOrMalformed",
     "<PAGE>\n"
     "<IMAGE=Images/event/chara/a.png POS=1,2,3 SIZE=0,10 TAG=-1>\n"
     "<COLOR_IMAGE TAG=1x COLOR=1,2>\n"
     "<CHANGE_BGM>\n"
     "<CHANGE_BGM=6>\n"
     "<PLAY_SE=5>\n"
     "<GET_ITEM ITEM_ID=x>\n"
     "<GET_ITEM ITEM_ID=3>\n"
     "<TERMS=6>\n",
     {{2, true, "POS needs 2 whole numbers"},
      {2, true, "SIZE needs 2 whole numbers from 1"},
      {2, true, "TAG must be a whole number 1 or more, not '-1'"},
      {3, true, "TAG must be a whole number 1 or more, not '1x'"},
      {3, true, "no picture 1"},
      {3, true, "COLOR needs 3 whole numbers"},
      {6, true, "PLAY_SE must be a whole number from 1 to 4"},
      {7, true, "ITEM_ID must be a whole number"},
      {7, true, "ITEM_ID 0 is not a product"},
      {8, true, "ITEM_ID 3 is not a product"},
      {9, true, "route 6 has no choice"}}},
    {"PathsStayInTheirFoldersAndMustExist",
     "<PAGE>\n"
     "<BG=sub/../../csv/stage_master.csv>\n"
     "<BG=room.png BG=none.png>\n"
     "<BG=>\n"
     "<IMAGE=csv/product_master.csv SIZE=1,1>\n"
     "<IMAGE=Images/event/../../csv/product_master.csv SIZE=1,1>\n"
     "<IMAGE SIZE=1,1>\n",
     {{2, true, "must stay inside Images/event/bg/"},
      {3, true, "no picture Images/event/bg/none.png"},
      {4, true, "<BG> needs a picture file"},
      {5, true, "must stay inside Images/event/"},
      {6, true, "must stay inside Images/event/"},
      {7, true, "<IMAGE> needs a picture file"}}},
    {"LinesTheGameReadsOtherwiseThanWritten",
     "<PAGE>\n"
     "<BGM=1>\n"
     "<SPEAKER=ひかり> こんにちは\n"
     "<REMOVE_ALL>\n"
     "<NIKO=1 SPEED=2>\n"
     "<IMAGE=Images/event/chara/a.png SIZE=1,1 SIZE=2,2>\n"
     "<UNKNOWN_TAG>の字\n"
     "好き<3\n"
     "<PAGE>次のページ\n"
     "<END_NIKO>\n",
     {{2, true, "unknown tag '<BGM': the game reads it as <BG>"},
      {3, false, "text outside the tag is ignored"},
      {4, true, "unknown tag '<REMOVE_ALL': the game reads it as <REMOVE>"},
      {5, false, "<NIKO> takes no value"},
      {5, true, "<NIKO> does not read 'SPEED'"},
      {6, false, "'SIZE' is given twice"},
      {7, true, "unknown tag '<UNKNOWN_TAG' is shown as dialogue"},
      {9, true, "text beside <PAGE> is dropped"}}},
    {"TextOnACurtainPageIsClearedUnderTheWhite",
     "<PAGE>\n<CHANGE_SCENE>\n消える行\n<PAGE>\n<CHANGE_SCENE>\n<BG=room.png>\n<PAGE>\n残る行\n",
     {{2, false, "<CHANGE_SCENE> clears this page's text"}}},
    {"AFileWithoutPagesShowsNothing", "メモだけ\n", {{0, true, "has no <PAGE>"}}},
};

// Start events and the last stage's event play over the main game, which has no rhythm of its own.
// The game shows PlayerLimits::MAX_PICTURES_PER_PAGE pictures a page; the next is an error, once, and the
// count starts again on the next page.
TEST_F(EventScriptCheckTest, APageOfMorePicturesThanTheGameShowsIsAnErrorAtTheFirstTooMany) {
    const std::string picture = "<IMAGE=Images/event/chara/a.png POS=160,228 SIZE=10,10>\n";
    std::string script = "<PAGE>\n";
    // Two pictures over the limit, though one problem is expected: this shows that the page is
    // reported once and not for each extra picture.
    for (int count = 0; count < PlayerLimits::MAX_PICTURES_PER_PAGE + 2; ++count)
        script += picture;
    script += "あ\n<PAGE>\n";
    // Exactly the limit on the second page must pass. It would fail if the count ran on from page
    // 1 or if the limit itself were already too many.
    for (int count = 0; count < PlayerLimits::MAX_PICTURES_PER_PAGE; ++count)
        script += picture;
    script += "い\n";
    std::vector<ContentProblem> problems = check(script);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 2 + PlayerLimits::MAX_PICTURES_PER_PAGE);
    EXPECT_TRUE(problems[0].isError);
    EXPECT_NE(problems[0].message.find("page 1 has more than " +
                                       std::to_string(PlayerLimits::MAX_PICTURES_PER_PAGE) + " pictures"),
              std::string::npos)
        << problems[0].message;
}

// One script under four names, so only the file name can make the difference: the start event of
// route 3 and e60_beta play over the stage, the enter events do not.
TEST_F(EventScriptCheckTest, RhythmOverTheStageIsAWarning) {
    const struct {
        const char* fileName;
        bool warned;
    } cases[] = {
        {"e3_start.txt", true}, {"e60_beta.txt", true}, {"e3_enter.txt", false}, {"e0_enter.txt", false}};
    for (const auto& c : cases) {
        std::vector<ContentProblem> problems = check("<PAGE>\n<CHANGE_BGM=4>\n", c.fileName);
        ASSERT_EQ(problems.size(), c.warned ? 1u : 0u) << c.fileName;
        if (c.warned) {
            EXPECT_FALSE(problems[0].isError);
            EXPECT_EQ(problems[0].line, 2);
            EXPECT_NE(problems[0].message.find("over the stage <CHANGE_BGM> does nothing"),
                      std::string::npos);
        }
    }
}

// A script over the stage speaks through the members the game puts on that route's stage: route 5 on
// look 1 lacks ことね, the last stage on look 6 lacks つむぎ; full-screen events and voices that are no
// member (the monitor's) are not bound to it.
TEST_F(EventScriptCheckTest, AMemberSpeaksOnlyOverAStageSheStandsOn) {
    // Replaces the table from SetUp before the first check. The second column is the look and the
    // third the route, so route 5 is on look 1 and route 60 on look 6.
    writeFile(fs::path(folder.getPath()) / "csv/stage_master.csv",
              "1,1,5,6,0-50,進む,0\n2,6,60,7,0-600,終わり,0\n");
    // 未来のつむぎ contains the name of a member who is missing on route 60 and still passes, so part of
    // a name is not enough to count as that member. ことね is reported in e5_start.txt and accepted
    // in e5_enter.txt, on the same route.
    const struct {
        const char* fileName;
        const char* speaker;
        bool reported;
    } cases[] = {{"e5_start.txt", "ことね", true},  {"e5_start.txt", "つむぎ", false},
                 {"e5_enter.txt", "ことね", false}, {"e60_beta.txt", "つむぎ", true},
                 {"e60_beta.txt", "ひかり", false}, {"e60_beta.txt", "未来のつむぎ", false}};
    for (const auto& c : cases) {
        std::vector<ContentProblem> problems =
            check(std::string("<PAGE>\n<SPEAKER=") + c.speaker + ">\nはい\n", c.fileName);
        ASSERT_EQ(problems.size(), c.reported ? 1u : 0u) << c.fileName << " " << c.speaker;
        if (c.reported) {
            EXPECT_TRUE(problems[0].isError);
            EXPECT_EQ(problems[0].line, 2);
            EXPECT_NE(problems[0].message.find(std::string(c.speaker) + " speaks over the stage of route"),
                      std::string::npos)
                << problems[0].message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, EventScriptCheckTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // in the table and hold only letters, digits and underscores, or
                             // GoogleTest refuses it.
                             return std::string(info.param.name);
                         });

} // namespace
