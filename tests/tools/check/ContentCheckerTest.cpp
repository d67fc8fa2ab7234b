// orvanta-check as writers run it: the packaged content passes, a broken resources folder shows every
// rule firing at its line, and the usage errors exit 2. The routes' event files come from the masters.
#include "tools/check/ContentChecker.h"

#include "core/VelmUtil.h"
#include "support/LogCapture.h"
#include "support/PackagedFonts.h"
#include "support/TemporaryFolder.h"
#include "tools/check/RouteEventFiles.h"
#include "tools/check/RouteFlowCheck.h"
#include "tools/check/RouteGraph.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What one run of the checker left behind. The status stays -1 until runChecker fills it in, so a
// run that has not happened yet is easy to tell from one that ended.
struct CheckRun {
    int status = -1;
    std::string out;
    std::string err;

    // Matches whole lines only: both the text and the line searched for are wrapped in line
    // breaks, so "2 errors" is not found inside "12 errors". The break put before the text lets
    // its very first line match too. A last line without a closing line break does not count as
    // held.
    bool holds(const std::string& line) const {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
};

// Runs the checker inside the test process, with string streams in place of the terminal. The
// arguments carry no program name: the first one is already the option or the folder.
CheckRun runChecker(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    CheckRun run;
    run.status = ContentChecker::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Only errors fail this test. A warning in the packaged content would pass the text search, which
// looks for ": error: " alone, so the full output is printed on a failure to show which finding it
// was.
TEST(ContentChecker, PackagedContentHasNoError) {
    CheckRun run = runChecker({testing_support::getPackagedResourcesPath()});
    EXPECT_EQ(run.status, ContentChecker::exitClean) << run.out;
    EXPECT_EQ(run.out.find(": error: "), std::string::npos) << run.out;
    // Every packaged script was read: the summary counts them all.
    int scripts = 0;
    // The expected count is taken from the disk, so adding a packaged script needs no change here.
    // The walk stays in the events folder itself and compares the ending exactly: a ".TXT" would
    // not be counted.
    for (const auto& entry :
         fs::directory_iterator(fs::path(testing_support::getPackagedResourcesPath()) / "events"))
        scripts += entry.path().extension() == ".txt" ? 1 : 0;
    // Without this, an empty events folder would let the next check pass on "0 files".
    EXPECT_GT(scripts, 0);
    // The words on both sides pin the number down: with 5 scripts on the disk, a summary of "15
    // files, " does not match, because the program's name and a space must stand right before the
    // 5.
    EXPECT_NE(run.out.find("orvanta-check: " + std::to_string(scripts) + " files, "), std::string::npos)
        << run.out;
}

// Covers an unknown option, one folder too many and a folder that does not exist, each with and
// without --graph. Asking for help prints the same usage but is no mistake, so it ends with the
// clean status.
TEST(ContentChecker, BadUsageExitsTwoWithTheUsage) {
    struct UsageCase {
        std::vector<std::string> arguments;
        int status;
    };
    // Each case needs at least one argument, because the failure messages below name a case by its
    // first one.
    const UsageCase cases[] = {
        {{"--help"}, ContentChecker::exitClean},
        {{"-x"}, ContentChecker::exitUsage},
        {{"resources", "more"}, ContentChecker::exitUsage},
        {{"/no/such/folder/for/orvanta"}, ContentChecker::exitUsage},
        {{"--graph", "resources", "more"}, ContentChecker::exitUsage},
        {{"--graph", "-x"}, ContentChecker::exitUsage},
        {{"--graph", "/no/such/folder/for/orvanta"}, ContentChecker::exitUsage},
    };
    for (const UsageCase& c : cases) {
        CheckRun run = runChecker(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[0];
        // Help that was asked for belongs on the standard output, and the usage after a mistake on
        // the error stream. Picking the stream by the expected status checks that the text went to
        // the right one.
        std::string& shown = c.status == ContentChecker::exitClean ? run.out : run.err;
        EXPECT_NE(shown.find("usage: orvanta-check [RESOURCES_DIR]"), std::string::npos) << c.arguments[0];
    }
}

// The fixture's masters: route 0 leads to 12, to the ending 40 and to 13, which only loops back to itself;
// route 12 has four choices, one of them with a character no font has (U+E000, private use); the ending's
// title and product 2's name have one too; route 30 has a band but no way in, route 666 no row. Route 12's
// title is too long for the warp even shrunk. The tutorial master breaks one rule a row; e13_enter.txt holds
// the pages and tag orders that defeat themselves; the pictures, the three extra bitmap fonts (one, which no
// text uses, naming a page that is not there), one sound and one music loop (random bytes) are broken files,
// one sound and one loop are missing, and a folder links out of the resources. Product 5's description breaks
// before a ン.
class BrokenFixture : public ::testing::Test {
protected:
    // Each test gets its own broken folder, built in this order: the fixture's files, the packaged
    // fonts, working sounds in place of the empty ones, then the link. The checker runs last
    // because it has to see the finished folder; anything added after that line would not appear
    // in the run.
    void SetUp() override {
        fs::copy(fs::path(ORVANTA_TEST_FIXTURES) / "check/broken", folder.getPath(),
                 fs::copy_options::recursive);
        testing_support::copyPackagedFonts(folder.getPath());
        // Has to follow the copy of the fixture, since it looks for the empty files that the copy
        // brought along.
        useThePackagedSoundsForTheEmptyOnes();
        fs::create_directory_symlink(ORVANTA_TEST_FIXTURES, fs::path(folder.getPath()) / "Images/shared");
        run = runChecker({folder.getPath()});
    }

    std::string at(const std::string& file, int line, const std::string& kind,
                   const std::string& message) const {
        return folder.getPath() + "/" + file + ":" + std::to_string(line) + ": " + kind + ": " + message;
    }

    // The fixture's empty sound files stand for the packaged ones, which decode.
    void useThePackagedSoundsForTheEmptyOnes() const {
        // Only files of size 0 are replaced, so the ones with random bytes stay broken, and a
        // missing sound stays missing because the loop visits only what is there. An empty file
        // must have a packaged one of the same name, or the copy throws. Overwriting has to be
        // allowed because the target always exists already.
        for (const char* sounds : {"Sounds", "Music"})
            for (const auto& entry : fs::directory_iterator(fs::path(folder.getPath()) / sounds))
                if (entry.file_size() == 0)
                    fs::copy_file(fs::path(testing_support::getPackagedResourcesPath()) / sounds /
                                      entry.path().filename(),
                                  entry.path(), fs::copy_options::overwrite_existing);
    }

    // A member rather than a local of SetUp, so it is in place before the checker runs and stays
    // until the test is over.
    testing_support::LogCapture quiet;
    testing_support::TemporaryFolder folder{"orvanta-check-broken"};
    CheckRun run;
};

// Two checks work together here. Each row of the table must appear in the output as a whole line,
// in any order, and the totals in the summary must equal the number of rows, so a finding that is
// not in the table fails the test as well. A row entered twice would be found twice but spoil the
// totals.
TEST_F(BrokenFixture, EveryRuleFiresAtItsLine) {
    // The message is a std::string, unlike the other texts, because some rows join theirs from two
    // parts.
    struct Expected {
        const char* file;
        int line;
        const char* kind;
        std::string message;
    };
    // The common end of the findings about characters missing from the packaged fonts; each row
    // puts its own character in front.
    const std::string remakeFonts = "no packaged font: remake the fonts with tools/fonts/make_fonts.py";
    const char* const enter = "events/e0_enter.txt";
    const char* const pages = "events/e13_enter.txt";
    const char* const tutorials = "csv/tutorial_master.csv";
    // Lines count from 1 and columns from 0, so column 2 of the tutorial master is its third
    // value. Inserting a line in a fixture file moves every later row for that file, and also the
    // line numbers quoted inside messages. The overlap row shows how a range comes about: 90-120
    // and 51-100 share 90-100. U+E000 is written as its three UTF-8 bytes, EE 80 80; a hex digit
    // typed directly after such an escape would be read as part of it.
    const Expected expected[] = {
        {"csv/material_master.csv", 0, "error", "file is missing"},
        {"csv/product_master.csv", 3, "error", "column 6 is negative: '-5'"},
        {"csv/product_master.csv", 4, "error", "a NUL byte at byte 6"},
        {tutorials, 1, "error", "the file starts with a byte-order mark: the game reads row 1's id as 0"},
        {tutorials, 2, "error", "expected 4 columns, found 3"},
        {tutorials, 3, "error", "column 1 is negative: '-1'"},
        {tutorials, 4, "error", "column 1 is too large for the game: '99999999999'"},
        {tutorials, 5, "error", "duplicate id 1"},
        {tutorials, 6, "error", "column 2 must start with the window's top, a number: '上'"},
        {tutorials, 7, "error", "invalid UTF-8 at byte 8"},
        {tutorials, 24, "warning", "Windows line ends: the \\r stays at the end of every row's text"},
        {tutorials, 24, "warning", "the game never raises tutorial 40"},
        {tutorials, 8, "error",
         "the message line 'とても大きなメッセージの行がここにあって画面の端から出てしまう' is 497 units "
         "wide: the window holds 320"},
        {tutorials, 9, "error",
         "the page line 'とても大きなページの行が窓の端から出てしまう' is 308 units wide: the window holds "
         "225"},
        {tutorials, 0, "error", "tutorial 2 has no row: the game shows nothing there"},
        {tutorials, 0, "error", "tutorial 3 has no row: the game shows nothing there"},
        {tutorials, 0, "error", "tutorial 4 has no row: the game shows nothing there"},
        {"csv/route_master.csv", 3, "error",
         "route 40 is marked an ending in column 5, but the warp plays routes up to 99 as ordinary ones: its "
         "ending card never shows"},
        {"csv/route_master.csv", 6, "error",
         "route 150 is above 99, so the warp plays it as an ending, but column 5 marks it ordinary"},
        {"csv/route_master.csv", 0, "error",
         "no route 666: a divergence outside every band warps there and finds no route"},
        {"csv/route_master.csv", 4, "error",
         "no band leads from route 13 to an ending: the story goes round without end"},
        {"csv/stage_master.csv", 7, "error",
         "band '90-120' overlaps band '51-100' (line 2): the earlier one takes divergences 90-100"},
        {"csv/stage_master.csv", 10, "warning",
         "divergences 11-19 of route 13 fall in no band: they warp to route 666"},
        {"csv/stage_master.csv", 9, "error", "route 30 has bands, but no warp from route 0 leads to it"},
        {"Images/event/bg/garbage.png", 0, "error", "the picture cannot be loaded: not a PNG file"},
        {"Images/event/chara/one.png", 0, "error", "the picture cannot be loaded: not a PNG file"},
        {"Images/event/bg/truncated.png", 0, "error", "the picture cannot be loaded: file is truncated"},
        {"Images/event/bg/huge.png", 0, "error",
         "the picture cannot be loaded: picture is too large: 9000 x 1 pixels, at most 8192 x 8192"},
        {"app_fonts/empty.fnt", 0, "error",
         "the bitmap font cannot be read: app_fonts/empty.fnt: no common line"},
        {"app_fonts/negative.fnt", 0, "error",
         "the bitmap font cannot be read: app_fonts/negative.fnt:4: bad char line"},
        {"app_fonts/unused/pageless.fnt", 0, "error",
         "the font's page app_fonts/unused/pageless_0.png cannot be loaded: missing"},
        {"Images/shared", 0, "error",
         "a link out of the resources folder: the game reads nothing outside it and refuses to start"},
        {"Sounds/se_bell.mp3", 0, "error",
         "the game cannot play it: cannot decode: Unrecognized audio format"},
        {"Music/stage6.ogg", 0, "error",
         "the game cannot play it: cannot decode: Not an Ogg Vorbis audio stream"},
        {"Sounds/se_warp_done.mp3", 0, "error", "missing: the game plays this sound"},
        {"Music/stage4.ogg", 0, "error", "missing: the game plays this music"},
        {"events/e13_start.txt", 0, "error", "missing: route 13 starts"},
        {"events/E1_ENTER.TXT", 0, "warning",
         "the game looks for the lower-case name 'e1_enter.txt': names are case-sensitive"},
        {pages, 1, "warning", "the file starts with a byte-order mark: the game reads past it"},
        {pages, 3, "error", "invalid UTF-8 at byte 10"},
        {pages, 5, "error", "page 2 is empty: the event ends there and pages 3 to 6 never show"},
        {pages, 6, "error",
         "page 3 holds only one-byte lines, which the game drops: the event ends there and pages 4 to 6 "
         "never "
         "show"},
        {pages, 9, "error", "SIZE needs 2 whole numbers from 1 to 1136 joined by ',', not '2000,100'"},
        {pages, 10, "error", "a background after BG=CLEAR never shows: put it on the next line"},
        {pages, 11, "error", "every player has product 1 from the first launch: the notice never shows"},
        {pages, 13, "error", "<SPEAKER> after <CHANGE_SCENE> (line 12) is cleared under the white"},
        {pages, 14, "error", "<TERMS> after <CHANGE_SCENE> (line 12) is cleared under the white"},
        {pages, 17, "error",
         "REMOVE=100 on the page that opens the monitor (line 16) takes the silhouette before it shows"},
        {pages, 18, "error",
         "<END_FUTURE_MESSAGE> on the page that opens the monitor (line 16): the monitor never shows"},
        {enter, 32, "error",
         "REMOVE=100 on the page that opens the monitor (line 31) takes the silhouette before it shows"},
        {enter, 37, "error", "<SPEAKER> after <CHANGE_SCENE> (line 36) is cleared under the white"},
        {"events/e0_start.txt", 4, "error",
         "every player has product 1 from the first launch: the notice never shows"},
        {"csv/product_master.csv", 5, "error",
         "the product description breaks before 'ンが光を帯びる。': a line never starts with ん or ン"},
        {"csv/stage_master.csv", 6, "error", "route 12 has more than three bands"},
        {"csv/stage_master.csv", 5, "error", "U+E000 '\xEE\x80\x80' is in " + remakeFonts},
        {"csv/route_master.csv", 3, "error", "U+E000 '\xEE\x80\x80' is in " + remakeFonts},
        {"csv/product_master.csv", 2, "error", "U+E000 '\xEE\x80\x80' is in " + remakeFonts},
        // A writer's new kanji, which the fonts were never cut with.
        {"csv/product_master.csv", 3, "error", "U+5D50 '嵐' is in " + remakeFonts},
        {"csv/route_master.csv", 2, "error",
         "the route title '分かれ道の先にどこまでも続く遠い時間' is 378 units wide at the warp's smallest "
         "size: "
         "the warp holds 260"},
        {"events/e12_start.txt", 0, "error", "missing: route 12 starts"},
        {enter, 2, "warning", "a tag before the first <PAGE> never acts"},
        {enter, 4, "error", "unknown tag '<BGM': the game reads it as <BG>"},
        {enter, 5, "error", "one tag per line: only <BG...> acts here"},
        {enter, 6, "error", "<IMAGE> does not read 'ALPHA'"},
        {enter, 6, "error", "POS needs 2 whole numbers from -10000 to 10000 joined by ',', not '160'"},
        {enter, 7, "error", "COLOR needs 3 whole numbers from 0 to 255 joined by ',', not '255,300,0'"},
        {enter, 8, "error", "CHANGE_BGM must be a whole number from 0 to 6, not '7'"},
        {enter, 9, "error", "PLAY_SE must be a whole number from 1 to 4, not '0'"},
        {enter, 10, "error", "no picture 2 is on the stage here"},
        {enter, 11, "error", "no picture Images/event/bg/missing.png"},
        {enter, 12, "error", "the picture '../../csv/route_master.csv' must stay inside Images/event/bg/"},
        {enter, 13, "error", "TAG must be a whole number 1 or more, not '0'"},
        {enter, 14, "error", "a picture without SIZE is drawn 0 x 0 and never shows"},
        {enter, 15, "error", "ITEM_ID 9 is not a product"},
        {enter, 16, "error",
         "the product name '\xEE\x80\x80の歌' shows U+E000, which app_fonts/product_font.fnt lacks"},
        {enter, 17, "warning", "route 12 has 4 choices: only the first 3 are shown"},
        {enter, 18, "error", "route 33 has no choice in the stage master: no window shows"},
        {enter, 19, "error",
         "the speaker name is 126 units wide: the plate holds 118 (8 full-width characters)"},
        {enter, 20, "error", "the line is 314 units wide: the window holds 297 (18 full-width characters)"},
        {enter, 22, "error", "dialogue shows U+E000, which the font lacks"},
        {enter, 23, "error", "page 1 has more than 3 lines of text: the window shows 3"},
        {enter, 23, "warning",
         "page 1 passes 4 rows here at the larger text size: the window shows the rest after a tap"},
        {enter, 24, "error", "unknown tag '<UNKNOWN' is shown as dialogue"},
        {enter, 26, "error", "text beside <PAGE> is dropped: put it on its own line"},
        {enter, 27, "error", "<NIKO> runs on to <REFRESH>: close it with <END_NIKO> first"},
        {enter, 29, "error", "no picture 1 is on the stage here"},
        {enter, 30, "warning", "<END_NIKO> closes nothing here"},
        {enter, 31, "error",
         "<FUTURE_MESSAGE> runs on to the end of the script: close it with <END_FUTURE_MESSAGE> first"},
        {enter, 33, "error", "no picture 100 is on the stage here"},
        {enter, 35, "warning", "picture 5 is already on the stage (line 34): REMOVE takes the older one"},
        {enter, 36, "warning", "text outside the tag is ignored: ' 余り'"},
        {enter, 37, "error", "the tag is not closed with '>'"},
        {"events/e0_start.txt", 9, "warning",
         "over the stage <CHANGE_BGM> does nothing: only the event scene keeps a rhythm"},
        {"events/e666_enter.txt", 4, "warning",
         "<CHANGE_SCENE> clears this page's text half a second after it shows"},
        {"events/e12_enter.txt", 1, "warning",
         "Windows line ends: the \\r stays in every line the game shows"},
        {"events/e40_enter.txt", 0, "error", "the script is missing or empty"},
        {"events/e60_beta.txt", 0, "error", "the script has no <PAGE>: nothing shows"},
        {"events/e99_enter.txt", 0, "warning", "nothing plays this script"},
        {"events/notes.md", 0, "warning", "not a script: scripts end in .txt"},
    };
    // The run reports warnings too, but one error is enough for this status.
    EXPECT_EQ(run.status, ContentChecker::exitErrors);
    int errors = 0;
    for (const Expected& e : expected) {
        // An EXPECT rather than an ASSERT, so one run lists every missing row instead of stopping
        // at the first.
        EXPECT_TRUE(run.holds(at(e.file, e.line, e.kind, e.message)))
            << e.file << ":" << e.line << " " << e.message;
        // The kind is turned into a std::string because comparing two char pointers with == would
        // compare addresses, not text.
        errors += std::string(e.kind) == "error" ? 1 : 0;
    }
    // Whatever is not an error counts as a warning, so a misspelt kind in the table would land
    // here. The two totals follow the table by themselves, but the counts of files, pages, lines
    // and words in the summary below are fixed and must be changed by hand when the fixture's
    // scripts change.
    int warnings = int(std::size(expected)) - errors;
    // Nothing else is reported: the packaged fonts and the rest of the scripts give none.
    EXPECT_TRUE(run.holds("orvanta-check: 8 files, 12 pages, 12 lines, 84 words; " + std::to_string(errors) +
                          " errors, " + std::to_string(warnings) + " warnings"))
        << run.out;
}

// Cuts a master written inside a test into rows and cells. There is no quoting, so a comma always
// starts a new cell, and nothing is done here about a "\r": the code under test gets to deal with
// it.
MasterTable parseTable(const std::string& text) {
    MasterTable table;
    for (const std::string& line : VelmUtil::splitString(text, "\n"))
        table.push_back(VelmUtil::splitString(line, ","));
    return table;
}

// Walks from route 0 along the bands. In a stage row the third value is the route, the fourth its
// destination and the fifth the band of divergences; in a route row the first value is the id and
// the sixth marks an ending.
TEST(RouteEventFiles, EveryReachableRouteNeedsItsEventsOnce) {
    struct RouteCase {
        const char* name;
        const char* stages;
        const char* routes;
        std::vector<std::string> files;
    };
    // Expected in every case, even with no masters at all, and always after the files of the
    // routes.
    const std::vector<std::string> always = {"e60_beta.txt", "e666_enter.txt"};
    // In the second case 0 leads to 12 and 12 back to 0, so each is listed once, while 30 has a
    // band but nothing leads to it: neither 30 nor its destination 31 needs a file. In the third,
    // 40 is an ending by its mark and 150 by its number, so neither needs a start file, and the
    // band from 40 to 41 is not followed.
    const RouteCase cases[] = {
        {"no masters: the start route only", "", "", {"e0_enter.txt", "e0_start.txt"}},
        {"a loop back and a route nothing reaches",
         "1,1,0,12,0-50,a,0\n2,1,12,0,0-50,b,0\n3,1,30,31,0-50,c,0\n",
         "0,2020,a,a,0,0\n12,2021,b,b,0,0\n30,2022,c,c,0,0\n",
         {"e0_enter.txt", "e0_start.txt", "e12_enter.txt", "e12_start.txt"}},
        {"endings by the route master and above 99 need only their entry",
         "1,1,0,40,0-50,a,0\n2,1,0,150,51-100,b,0\n3,1,40,41,0-50,c,0\n",
         "0,2020,a,a,0,0\n40,2021,b,b,0,1\n150,2022,c,c,0,0\n",
         {"e0_enter.txt", "e0_start.txt", "e40_enter.txt", "e150_enter.txt"}},
    };
    for (const RouteCase& c : cases) {
        std::vector<std::string> files;
        for (const RouteEventFiles::Need& need :
             RouteEventFiles::listNeeded(parseTable(c.stages), parseTable(c.routes)))
            files.push_back(need.fileName);
        std::vector<std::string> expected = c.files;
        expected.insert(expected.end(), always.begin(), always.end());
        // Whole lists are compared, so a file named twice or in another order fails, not just a
        // missing one.
        EXPECT_EQ(files, expected) << c.name;
    }
}

// Checks two things about the story's routes: a route with bands must be reachable from route 0,
// and a reachable route must have some way to an ending.
TEST(RouteFlowCheck, FollowsTheWarpsFromTheStartRoute) {
    struct FlowCase {
        const char* name;
        const char* stages;
        const char* routes;
        std::vector<std::string> problems;
    };
    // Shared by most cases. Route 30 is in the master each time but draws a complaint only in the
    // case that gives it a band: an unreachable route without bands is accepted.
    const char* const routes = "0,2020,a,a,0,0\n12,2021,b,b,0,0\n30,2022,c,c,0,0\n150,2023,d,d,0,1\n";
    // In the loop case 0 leads to 12 and 12 only to itself, so both are reported, each at its own
    // row of the route master. In the second case 12 has no band and still passes, because it goes
    // on to 666, which ends the story.
    const FlowCase cases[] = {
        {"every route on the way to one ending", "1,1,0,12,0-50,a,0\n2,1,12,150,0-50,b,0\n", routes, {}},
        {"a route without bands goes on to route 666, an ending",
         "1,1,0,12,0-50,a,0\n",
         "0,2020,a,a,0,0\n12,2021,b,b,0,0\n666,2100,e,e,0,5\n",
         {}},
        {"bands of a route no warp leads to",
         "1,1,0,12,0-50,a,0\n2,1,12,150,0-50,b,0\n3,1,30,150,0-50,c,0\n",
         routes,
         {"csv/stage_master.csv:3: error: route 30 has bands, but no warp from route 0 leads to it"}},
        {"a loop with no band out of it",
         "1,1,0,12,0-50,a,0\n2,1,12,12,0-50,b,0\n",
         routes,
         {"csv/route_master.csv:1: error: no band leads from route 0 to an ending: the story goes round "
          "without end",
          "csv/route_master.csv:2: error: no band leads from route 12 to an ending: the story goes round "
          "without "
          "end"}},
        {"an ending reached from two routes, each returning to its own",
         "1,1,0,150,0-10,a,0\n2,1,0,12,11-50,b,0\n3,1,12,150,0-50,c,0\n",
         routes,
         {}},
    };
    for (const FlowCase& c : cases) {
        std::vector<std::string> found;
        for (const ContentProblem& problem :
             RouteFlowCheck::check(parseTable(c.stages), parseTable(c.routes)))
            found.push_back(problem.toString());
        // The problems are compared as printed text, so file, line, kind and wording all count,
        // and so does their order. The paths start at "csv/" because the check is given tables and
        // knows no resources folder.
        EXPECT_EQ(found, c.problems) << c.name;
    }
}

// Compares the node and edge lines of the DOT text exactly: first a node for each route row, then
// an edge for each stage row that has a destination.
TEST(RouteGraph, EveryRouteIsANodeAndEveryBandAnEdge) {
    struct GraphCase {
        const char* name;
        const char* stages;
        const char* routes;
        std::vector<std::string> lines;
    };
    // The "\\n" in the expected labels is a backslash and an n in the output, which DOT itself
    // turns into a line break. A backslash in a title therefore has to come out doubled: a\b
    // becomes a\\b. Routes 40 and 150 both get the ending's shape, 40 with a 1 in its last column
    // and 150 with a 0 there.
    const GraphCase cases[] = {
        {"two bands of one route, an ending by its number",
         "1,1,0,12,0-50,north,0\n2,1,0,40,51-90,south,0\n",
         "0,2020,start,t,0,0\n12,2021,hill,t,0,0\n40,2022,end,t,0,1\n",
         {"  r0 [label=\"0: 2020年\\nstart\"];", "  r12 [label=\"12: 2021年\\nhill\"];",
          "  r40 [label=\"40: 2022年\\nend\", shape=doubleoctagon];", "  r0 -> r12 [label=\"north\\n0-50\"];",
          "  r0 -> r40 [label=\"south\\n51-90\"];"}},
        {"quotes and backslashes escaped, a route above 99 is an ending, Windows line ends dropped",
         "1,1,0,150,0-9,say \"hi\",0\r\n",
         "0,2020,a\\b,t,0,0\r\n150,2030,fin,t,0,0\r\n",
         {"  r0 [label=\"0: 2020年\\na\\\\b\"];",
          "  r150 [label=\"150: 2030年\\nfin\", shape=doubleoctagon];",
          "  r0 -> r150 [label=\"say \\\"hi\\\"\\n0-9\"];"}},
        {"a short stage row has no destination and draws no edge",
         "1,1,0\n",
         "0,2020,a,t,0,0\n",
         {"  r0 [label=\"0: 2020年\\na\"];"}},
    };
    for (const GraphCase& c : cases) {
        std::string dot = RouteGraph::toDot(parseTable(c.stages), parseTable(c.routes));
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the header.
        EXPECT_EQ(dot.rfind("digraph routes {\n", 0), 0u) << c.name;
        EXPECT_EQ(dot.substr(dot.size() - 2), "}\n") << c.name;
        std::vector<std::string> found;
        // Keeps only lines that start with two spaces, an r and a digit. The digit matters because
        // a graph setting such as rankdir also starts with an r. The length is tested first so
        // that the fourth character exists, and the cast is needed because isdigit must not be
        // given a negative char.
        for (const std::string& line : VelmUtil::splitString(dot, "\n"))
            if (line.size() > 3 && line.rfind("  r", 0) == 0 &&
                std::isdigit(static_cast<unsigned char>(line[3])))
                found.push_back(line);
        EXPECT_EQ(found, c.lines) << c.name << "\n" << dot;
    }
}

TEST(ContentChecker, GraphOfThePackagedContentHasAnEdgePerBand) {
    CheckRun run = runChecker({"--graph", testing_support::getPackagedResourcesPath()});
    EXPECT_EQ(run.status, ContentChecker::exitClean) << run.err;
    // The bands are counted straight from the file, independently of the checker's own reading. If
    // the file cannot be opened the count stays 0, which the check for more than 0 below catches.
    std::ifstream stages(fs::path(testing_support::getPackagedResourcesPath()) / "csv/stage_master.csv");
    int bands = 0;
    // Every line that is not empty counts as a band, so a heading or a comment line in this master
    // would break the comparison.
    for (std::string line; std::getline(stages, line);)
        bands += line.empty() ? 0 : 1;
    int edges = 0;
    // Counts the arrows in the whole output; a band title containing " -> " would be counted as
    // one too.
    for (size_t at = run.out.find(" -> "); at != std::string::npos; at = run.out.find(" -> ", at + 1))
        ++edges;
    EXPECT_GT(bands, 0);
    EXPECT_EQ(edges, bands) << run.out;
    EXPECT_EQ(run.out.find(": error: "), std::string::npos) << run.out;
}

} // namespace
