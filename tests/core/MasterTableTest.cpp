/*
 * Fixes the behaviour of the VelmUtil functions that read, search and sort master tables.
 * loadSomeCSV turns a file into rows of text fields by the same separator rules that splitString
 * shows. getArrayFromMasteArrayById and sortInfoArray then read those fields as numbers, so a text
 * that is no number counts as 0. The cases also pin down order among equal keys and the treatment
 * of short or empty rows.
 */
#include "CoreSandbox.h"
#include "core/VelmUtil.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TextList = std::vector<std::string>;

// Only the piece after a final separator is dropped, and only when empty: "a,," gives "a" and "",
// while "," gives one empty piece. Matches are taken from the left, so "a===b" splits at the first
// two signs and leaves "=b".
TEST(SplitStringTest, KeepsEmptyPiecesExceptAfterTheLastSeparator) {
    const struct {
        const char* text;
        const char* separator;
        TextList pieces;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"", ",", {}},
        {",", ",", {""}},
        {"a,,", ",", {"a", ""}},
        {"abc", ",", {"abc"}},
        {"k==I_1==x", "==", {"k", "I_1", "x"}},
        {"a===b", "==", {"a", "=b"}},
        // An empty separator cannot split: the text stays one piece instead of the search never advancing.
        {"abc", "", {"abc"}},
        {"", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelmUtil::splitString(c.text, c.separator), c.pieces)
            << '"' << c.text << "\" at \"" << c.separator << '"';
}

class CsvLoadTest : public ::testing::Test {
protected:
    CoreSandbox sandbox;
};

TEST_F(CsvLoadTest, SplitsLinesAndFieldsByTheMasterFileRules) {
    const struct {
        const char* name;
        std::string content;
        MasterTable rows;
    } cases[] = {
        {"no final line feed", "1,a\n2,b", {{"1", "a"}, {"2", "b"}}},
        {"final line feed", "1,a\n2,b\n", {{"1", "a"}, {"2", "b"}}},
        {"empty fields kept", "3,,x\n", {{"3", "", "x"}}},
        {"trailing comma dropped", "3,x,\n", {{"3", "x"}}},
        {"carriage returns stay", "1,name\r\n2,7\r\n", {{"1", "name\r"}, {"2", "7\r"}}},
        {"empty line is an empty row", "1\n\n2\n", {{"1"}, {}, {"2"}}},
        {"first line is a row", "id,name\n", {{"id", "name"}}},
        {"Japanese text", "4,ペンライト,3\n", {{"4", "ペンライト", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so the loader has to read it again on each call.
        sandbox.writeResource("csv/case.csv", c.content);
        EXPECT_EQ(VelmUtil::loadSomeCSV("csv/case.csv"), c.rows);
    }
}

TEST_F(CsvLoadTest, NumbersBeforeACarriageReturnStillRead) {
    sandbox.writeResource("csv/crlf.csv", "1,title,12\r\n");
    MasterTable table = VelmUtil::loadSomeCSV("csv/crlf.csv");
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table[0].size(), 3u);
    // The field is "12\r" here: the carriage return stays in the text, and reading the number
    // stops before it.
    EXPECT_EQ(VelmUtil::getIntFromText(table[0][2]), 12);
}

// Both cases look the same to a caller, an empty table.
TEST_F(CsvLoadTest, MissingAndEmptyFilesGiveNoRows) {
    sandbox.writeResource("csv/empty.csv", "");
    EXPECT_TRUE(VelmUtil::loadSomeCSV("csv/empty.csv").empty());
    EXPECT_TRUE(VelmUtil::loadSomeCSV("csv/missing.csv").empty());
}

// Id 0 finds the row "x", since that text reads as 0. The empty row before it is passed over, not
// taken as 0.
TEST(MasterLookupTest, FindsTheFirstRowWithTheIdInFileOrder) {
    const MasterTable table = {{"1", "first"}, {}, {"2", "A"}, {"x", "no id"}, {"2", "B"}, {"-1", "minus"}};
    const struct {
        int id;
        MasterRow row;
    } cases[] = {
        {2, {"2", "A"}}, {1, {"1", "first"}}, {0, {"x", "no id"}}, {-1, {"-1", "minus"}}, {9, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelmUtil::getArrayFromMasteArrayById(c.id, table), c.row) << c.id;
    EXPECT_TRUE(VelmUtil::getArrayFromMasteArrayById(1, MasterTable()).empty());
}

std::vector<std::string> getNames(const MasterTable& table) {
    std::vector<std::string> names;
    // A row without a second field shows as "?", so its place in the order can still be checked.
    for (const MasterRow& row : table)
        names.push_back(row.size() > 1 ? row[1] : "?");
    return names;
}

// Rows are appended to what the output already holds, then each position is compared with all
// later ones and swapped at once. Ascending 5a 9b 5c 1d becomes 1d 9b 5c 5a, then 1d 5c 9b 5a,
// then 1d 5c 5a 9b, so c ends up before a. Keys compare as numbers: descending, 10 comes before 2.
TEST(MasterSortTest, ExchangeSortOrdersAllOfTheResultByTheColumn) {
    const struct {
        const char* name;
        MasterTable table;
        MasterTable before;
        int column;
        bool ascending;
        std::vector<std::string> order;
    } cases[] = {
        // Equal keys are never swapped, yet the exchange moves A behind B: players see C, B, A.
        {"equal keys descending", {{"5", "A"}, {"5", "B"}, {"7", "C"}}, {}, 0, false, {"C", "B", "A"}},
        {"descending", {{"5", "a"}, {"9", "b"}, {"5", "c"}, {"1", "d"}}, {}, 0, false, {"b", "a", "c", "d"}},
        {"ascending", {{"5", "a"}, {"9", "b"}, {"5", "c"}, {"1", "d"}}, {}, 0, true, {"d", "c", "a", "b"}},
        {"earlier rows sorted too",
         {{"3", "new"}},
         {{"8", "old"}, {"1", "older"}},
         0,
         true,
         {"older", "new", "old"}},
        {"other column", {{"x", "p", "2"}, {"y", "q", "10"}}, {}, 2, false, {"q", "p"}},
        // A row without the column sorts as 0 instead of being read past its end.
        {"short rows read 0", {{"4", "long"}, {}, {"-2", "neg"}}, {}, 0, true, {"neg", "?", "long"}},
        {"column beyond every row", {{"4", "a"}, {"1", "b"}}, {}, 6, true, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MasterTable out = c.before;
        VelmUtil::sortInfoArray(c.table, c.column, c.ascending, &out);
        EXPECT_EQ(getNames(out), c.order);
    }
}

// Input and output are the same vector here. The two rows are appended to themselves, giving 2a 1b
// 2a 1b, and then sorted. A plain loop over a vector that grows meanwhile would use invalid
// iterators.
TEST(MasterSortTest, SortingATableIntoItselfDoublesAndSortsIt) {
    MasterTable table = {{"2", "a"}, {"1", "b"}};
    VelmUtil::sortInfoArray(table, 0, true, &table);
    EXPECT_EQ(getNames(table), (std::vector<std::string>{"b", "b", "a", "a"}));
}

} // namespace
