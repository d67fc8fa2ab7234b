/*
 * Checks the rules for where a Japanese text may be broken into lines. findBadLineStart judges a
 * single break from the text before it and the line after it, and returns a reason or an empty
 * string. checkMasterLineBreaks applies such rules to the master files of a folder and reports
 * each bad break with its file and line. The first test covers the rules, the second the way texts
 * are cut out of the files.
 */
#include "core/MasterLineBreakCheck.h"

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The first character alone doesn't decide: の is refused as a particle after 小さな光, but passes
// after a full stop and at the head of のぼり旗.
TEST(MasterLineBreakCheckTest, ALineStartsOnlyWhereJapaneseMayBreak) {
    const struct {
        const char* before;
        const char* line;
        const char* why; // "" when the break is fine
    } cases[] = {
        {"六人で分けたリボ", "ンが光を帯びる。", "ん or ン"},
        {"世界を変えるう", "んと", "ん or ン"},
        {"きら", "っと光る", "small kana"},
        {"チ", "ャンス", "small kana"},
        {"ゆめ", "ーっと", "long mark"},
        {"ありがとう", "。", "closing punctuation"},
        {"「はい", "」と答えた", "closing punctuation"},
        {"客席に小さな光", "の波が生まれた。", "particle"},
        {"名前入りのうちわ", "が揺れている。", "particle"},
        {"星降る丘で拾った光", "が、客席を照らす。", "particle"},
        {"雨の街", "から来た", "particle"},
        {"最初に歌った曲が、", "もう一度響く。", ""},
        {"ようこそ。", "の字", ""},
        {"きらめく", "のぼり旗", ""},
        {"ときめきの", "結晶", ""},
        {"燃料を使って言霊を", "ステージに置きましょう。", ""},
        {"素材は時間がたつと", "また現れますよ。", ""},
    };
    for (const auto& c : cases) {
        std::string why = findBadLineStart(c.before, c.line);
        // Needs its own branch, because searching for an empty string succeeds in any reason and
        // would let a wrongly refused break pass.
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.before << "/" << c.line;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.before << "/" << c.line << ": " << why;
    }
}

void writeFile(const std::string& root, const std::string& name, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(root) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Every broken text of every master is read as the game breaks it, by its break column or by the
// tutorials' "-" pages and "+" lines, and named with its file and line; sound breaks give nothing.
TEST(MasterLineBreakCheckTest, EachMasterTextIsCheckedAtItsLine) {
    testing_support::TemporaryFolder folder;
    writeFile(
        folder.getPath(), "csv/product_master.csv",
        "1,ペンライト,0,客席に小さな光の波が生まれた。,6,0,10,10,0\n2,ペンライト,1,客席に光,0,0,10,10,0\n");
    writeFile(folder.getPath(), "csv/material_master.csv", "1,ときめき,0,1\n2,ときめきの結晶,4,1\n");
    writeFile(folder.getPath(), "csv/stage_master.csv", "1,1,0,60,0-30,雨の街へ,3\n");
    writeFile(folder.getPath(), "csv/route_master.csv",
              "0,2025,a,小さな劇場のはじまり,6,0\n60,2100,c,夜明けの舞台,3,0\n");
    writeFile(folder.getPath(), "csv/tutorial_master.csv",
              "1,1,300,ようこそ。+ここが舞台。-吹き出し+が素材。\n8,0,題,一つ-二つ+ーっと\n");
    std::vector<ContentProblem> problems = checkMasterLineBreaks(folder.getPath());
    const struct {
        const char* file;
        int line;
        const char* message;
    } expected[] = {
        {"csv/product_master.csv", 2, "the product name breaks before 'ンライト'"},
        {"csv/material_master.csv", 2, "the material name breaks before 'の結晶'"},
        {"csv/stage_master.csv", 1, "the choice breaks before 'へ'"},
        {"csv/route_master.csv", 2, "the route title breaks before 'の舞台'"},
        {"csv/tutorial_master.csv", 1, "the tutorial breaks before 'が素材。'"},
        {"csv/tutorial_master.csv", 2, "the tutorial breaks before 'ーっと'"},
    };
    for (const auto& e : expected) {
        bool found = false;
        // rfind from position 0 tests for a prefix, so the reason that may follow the quoted text
        // is left open.
        for (const ContentProblem& problem : problems)
            found |= problem.path == e.file && problem.line == e.line && problem.isError &&
                     problem.message.rfind(e.message, 0) == 0;
        EXPECT_TRUE(found) << e.file << ":" << e.line << ": " << e.message;
    }
    // Together with the loop above, this shows that the sound rows add no problem of their own.
    EXPECT_EQ(problems.size(), std::size(expected));
}

} // namespace
