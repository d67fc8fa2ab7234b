/*
 * Feeds checkMasterData small sets of CSV files and looks at the problems it reports. One
 * consistent set must pass, and a table of cases swaps or removes a single file of that set and
 * expects a problem with the right file, line and message. The files are written to a temporary
 * folder for each check, so the checker reads them from disk. The last tests cover an empty folder
 * and Windows line ends.
 */
#include "core/MasterDataCheck.h"

#include "core/TutorialIds.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Every tutorial the game raises, as a dialog row.
std::string makeTutorials() {
    // The loop includes both end ids and takes the ids between them as consecutive. A row has four
    // columns, the last of which is text.
    std::string rows;
    for (int id = TutorialIds::FIRST_STEPS; id <= TutorialIds::PURCHASE_UNAVAILABLE_MESSAGE; ++id)
        rows += std::to_string(id) + ",0,題,本文\n";
    return rows;
}

// A small, consistent set of the five masters; each case breaks one file.
const std::map<std::string, std::string> soundMasters = {
    {"csv/tutorial_master.csv", makeTutorials()},
    {"csv/product_master.csv", "1,ペンライト,0,光の波,0,0,10,60,0\n20,時計,0,針,0,500,5,40,1\n"},
    {"csv/material_master.csv",
     "1,a,0,1\n2,b,0,2\n3,c,0,3\n4,d,0,4\n5,e,0,5\n6,f,0,6\n7,g,0,7\n8,h,0,8\n9,i,0,9\n10,j,0,10\n"},
    {"csv/stage_master.csv", "1,1,0,60,0-30,x,0\n2,1,0,666,31-60,y,0\n3,6,60,666,0-100,z,0\n"},
    {"csv/route_master.csv", "0,2025,a,b,0,0\n60,2100,c,d,0,0\n666,2100,e,f,0,2\n"},
};

void writeMasters(const std::string& root, const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
        std::filesystem::path path = std::filesystem::path(root) / name;
        // The names include the csv folder, which does not exist yet in a new temporary folder.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the bytes exactly as given, which the cases on line ends and
        // byte-order marks need. The stream is a temporary, so the file is flushed and closed at
        // the end of the statement, before the checker opens it.
        std::ofstream(path, std::ios::binary) << content;
    }
}

TEST(MasterDataCheckTest, ASoundSetHasNoProblem) {
    testing_support::TemporaryFolder folder;
    writeMasters(folder.getPath(), soundMasters);
    // Problems are listed one by one, so a failure shows what the checker objected to and not
    // merely that it did.
    std::vector<ContentProblem> problems = checkMasterData(folder.getPath());
    for (const ContentProblem& problem : problems)
        ADD_FAILURE() << problem.toString();
}

TEST(MasterDataCheckTest, EachBrokenRowIsFoundWithItsFileAndLine) {
    // Columns in the messages count from 0: in "1,a,0,b,0,0,10,sixty,0" column 7 is "sixty". The
    // overlap case shares 20-30 between the bands 0-30 and 20-60 and is reported at the later row.
    // The byte-order mark stands in a literal of its own, because the "1" after it would otherwise
    // be read as part of the last hex escape.
    const struct {
        const char* name;
        const char* file;
        const char* content; // null: the file is absent
        // Lines count from 1. A 0 marks a problem that belongs to the file as a whole, such as an
        // absent file or a route with no row.
        int line;
        // Only a part of the expected text; it is searched for inside the reported message.
        const char* message;
    } cases[] = {
        {"absent file", "csv/route_master.csv", nullptr, 0, "file is missing"},
        {"empty file", "csv/product_master.csv", "", 0, "file has no rows"},
        {"header line", "csv/material_master.csv", "id,name,break,level\n1,a,0,1\n", 1,
         "a header line is not allowed"},
        {"missing column", "csv/product_master.csv", "1,ペンライト,0,光の波,0,0,10,60\n", 1,
         "expected 9 columns, found 8"},
        {"comma inside a text", "csv/route_master.csv", "0,2025,a,b,c,0,0\n60,2100,c,d,0,0\n666,1,e,f,0,2\n",
         1, "expected 6 columns, found 7"},
        {"non-numeric id", "csv/stage_master.csv", "1,1,0,60,0-30,x,0\nx2,1,0,666,31-60,y,0\n", 2,
         "id is not a number: 'x2'"},
        {"non-numeric cost", "csv/product_master.csv", "1,a,0,b,0,0,10,sixty,0\n", 1,
         "column 7 is not a number: 'sixty'"},
        {"negative put cost", "csv/product_master.csv", "1,a,0,b,0,0,10,-60,0\n", 1,
         "column 7 is negative: '-60'"},
        {"number past the int", "csv/product_master.csv", "1,a,0,b,0,0,10,3000000000,0\n", 1,
         "column 7 is too large for the game"},
        {"byte-order mark", "csv/material_master.csv",
         "\xEF\xBB\xBF"
         "1,a,0,1\n",
         1, "byte-order mark"},
        {"invalid UTF-8", "csv/route_master.csv", "0,2025,a\xC3,b,0,0\n60,2100,c,d,0,0\n666,2100,e,f,0,2\n",
         1, "invalid UTF-8 at byte 9"},
        {"overlapping bands", "csv/stage_master.csv",
         "1,1,0,60,0-30,x,0\n2,1,0,666,20-60,y,0\n3,6,60,666,0-100,z,0\n", 2,
         "overlaps band '0-30' (line 1): the earlier one takes divergences 20-30"},
        {"ending flag below 100", "csv/route_master.csv",
         "0,2025,a,b,0,0\n60,2100,c,d,0,3\n666,2100,e,f,0,2\n", 2, "route 60 is marked an ending"},
        {"no route 666", "csv/route_master.csv", "0,2025,a,b,0,0\n60,2100,c,d,0,0\n", 0, "no route 666"},
        {"tutorial without a row", "csv/tutorial_master.csv", "1,0,題,本文\n", 0, "tutorial 2 has no row"},
        {"duplicate id", "csv/product_master.csv", "1,a,0,b,0,0,10,60,0\n1,c,0,d,0,0,10,60,0\n", 2,
         "duplicate id 1"},
        {"stage row of an unknown route", "csv/stage_master.csv", "1,1,0,60,0-30,x,0\n2,1,7,60,0-30,x,0\n", 2,
         "route 7 has no route row"},
        {"destination without a route row", "csv/stage_master.csv", "1,1,0,61,0-30,x,0\n3,6,60,666,0-9,z,0\n",
         1, "route 61 has no route row"},
        {"band without a dash", "csv/stage_master.csv", "1,1,0,60,030,x,0\n3,6,60,666,0-100,z,0\n", 1,
         "band '030' is not two numbers 'low-high'"},
        {"band with a word", "csv/stage_master.csv", "1,1,0,60,0-many,x,0\n3,6,60,666,0-100,z,0\n", 1,
         "band '0-many' is not two numbers"},
        {"band low above high", "csv/stage_master.csv", "1,1,0,60,50-20,x,0\n3,6,60,666,0-100,z,0\n", 1,
         "band '50-20' has low above high"},
        {"a fourth band", "csv/stage_master.csv",
         "1,1,0,60,0-1,x,0\n2,1,0,60,2-3,x,0\n3,1,0,60,4-5,x,0\n4,1,0,60,6-7,x,0\n5,6,60,666,0-1,z,0\n", 4,
         "route 0 has more than three bands"},
        {"stage id out of range", "csv/stage_master.csv", "1,7,0,60,0-30,x,0\n3,6,60,666,0-100,z,0\n", 1,
         "stage id 7 is not 1-6"},
        {"ordinary route without a band", "csv/stage_master.csv", "3,6,60,666,0-100,z,0\n", 0,
         "route 0 has no stage row"},
        {"amplifier level without a material", "csv/material_master.csv", "1,a,0,1\n2,b,0,2\n", 0,
         "no material for amplifier level 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryFolder folder;
        // Works on a copy, so one case's broken file does not reach the next.
        std::map<std::string, std::string> files = soundMasters;
        // A null content removes the file, while an empty string writes a file without rows; the
        // checker reports the two differently.
        if (c.content)
            files[c.file] = c.content;
        else
            files.erase(c.file);
        writeMasters(folder.getPath(), files);
        std::vector<ContentProblem> problems = checkMasterData(folder.getPath());
        bool found = false;
        // One broken file can cause several problems: a tutorial file with only row 1 lacks all
        // the later ids. The case therefore passes if any problem matches in file, line, severity
        // and message, and the others are ignored.
        for (const ContentProblem& problem : problems)
            found |= problem.path == c.file && problem.line == c.line && problem.isError &&
                     problem.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "expected " << c.file << ":" << c.line << ": " << c.message;
    }
}

TEST(MasterDataCheckTest, AFolderWithoutMastersReportsEveryFile) {
    testing_support::TemporaryFolder folder;
    std::vector<ContentProblem> problems = checkMasterData(folder.getPath());
    std::vector<std::string> missing;
    for (const ContentProblem& problem : problems)
        if (problem.message == "file is missing")
            missing.push_back(problem.path);
    // Comparing the lists in order also fixes the sequence in which the checker goes through the
    // files.
    EXPECT_EQ(missing, (std::vector<std::string>{"csv/product_master.csv", "csv/material_master.csv",
                                                 "csv/stage_master.csv", "csv/route_master.csv",
                                                 "csv/tutorial_master.csv"}));
}

// The game's decimal rule reads a number before a "\r" as it is, so Windows line ends after numbers pass.
TEST(MasterDataCheckTest, WindowsLineEndsAfterNumbersHaveNoProblem) {
    testing_support::TemporaryFolder folder;
    std::map<std::string, std::string> files = soundMasters;
    // Puts a "\r" before each line end. The insertion moves the "\n" to at + 1, so the search
    // resumes at at + 2; from at + 1 it would find the same line end again and never finish. The
    // tutorial file is left out because its rows end in text, not in a number.
    for (auto& [name, content] : files)
        if (name != "csv/tutorial_master.csv")
            for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 2))
                content.insert(at, "\r");
    writeMasters(folder.getPath(), files);
    for (const ContentProblem& problem : checkMasterData(folder.getPath()))
        ADD_FAILURE() << problem.toString();
}

} // namespace
