/*
 * Checks that rows turned into save text by SaveFile::write come back unchanged from
 * SaveFile::read, and that altered text is refused with a reason and no rows. One shared list of
 * awkward rows feeds the round trips, so that list sets which keys and values are shown to
 * survive. The refusal table hands its hand-written lines to SaveFile::seal, which lets reading
 * get past the checksum to the fault in the row itself.
 */
#include "engine/io/SaveFile.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::SaveFile;
using Row = engine::UserDefault::Row;

namespace {

// Keys and texts a store really holds: spaces, percent signs, line breaks, Japanese, an empty text, the
// extremes of the integers SQLite keeps.
const std::vector<Row> awkwardRows = {
    {"ORVANTA_READ_PAGES_e0 enter.txt", std::string("1,2,3")},
    {"SAVED_KEY_ACTIVE_MATERIAL_LIST", std::string("3_1 4_2\n%20\r\tend")},
    {"SAVED_KEY_CURRENT_MONEY", int64_t{9223372036854775807}},
    {"SAVED_KEY_CURRENT_EXP", int64_t{-9223372036854775807 - 1}},
    {"SAVED_KEY_PLAY_EVENT_INFO", std::string("ひかりの舞台")},
    {"SAVED_KEY_BOOST_TIME", std::string()},
};

TEST(SaveFileTest, WrittenRowsReadBackExactly) {
    SaveFile::ReadResult result = SaveFile::read(SaveFile::write(awkwardRows));
    ASSERT_TRUE(result.isValid()) << result.error;
    EXPECT_EQ(result.rows, awkwardRows);
}

TEST(SaveFileTest, EveryRowIsOneLineBetweenTheVersionAndTheChecksum) {
    std::string file = SaveFile::write(awkwardRows);
    EXPECT_EQ(file.rfind("orvanta-save 1\n", 0), 0u);
    // Six rows make eight line ends: one per row, one for the version line and one for the
    // checksum line. The second row's text holds a line break, so the count also shows that write
    // escapes it.
    EXPECT_EQ(static_cast<size_t>(std::count(file.begin(), file.end(), '\n')), awkwardRows.size() + 2);
    EXPECT_NE(file.find("\ncrc32 "), std::string::npos);
}

// A save carried through a tool that ends lines in "\r\n", or that wrote its checksum in capitals, is
// the same save.
TEST(SaveFileTest, LinesEndedByCarriageReturnsAndAnUpperCaseChecksumReadTheSame) {
    const std::string good = SaveFile::write(awkwardRows);
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string upper = good;
    // The offset 6 steps over "crc32 ", so only the checksum's digits are raised. A checksum
    // without a letter from a to f would leave both strings equal and test nothing, which the
    // ASSERT_NE below reports.
    for (size_t i = good.find("crc32 ") + 6; i < upper.size(); ++i)
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
    ASSERT_NE(upper, good);
    for (const std::string& contents : {crlf, upper}) {
        SaveFile::ReadResult result = SaveFile::read(contents);
        ASSERT_TRUE(result.isValid()) << result.error;
        EXPECT_EQ(result.rows, awkwardRows);
    }
}

TEST(SaveFileTest, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::string good = SaveFile::write(awkwardRows);
    std::string flipped = good;
    // Turns over the lowest bit of one byte inside a text value. The line structure stays whole,
    // so the checksum has to notice it.
    flipped[good.find("ひかり")] ^= 0x01;
    std::string cut = good.substr(0, good.size() / 2);
    std::string otherVersion = good;
    otherVersion.replace(0, std::string("orvanta-save 1").size(), "orvanta-save 7");

    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"empty file", "", "not an Orvanta save file"},
        {"a picture", "\x89PNG\r\n\x1a\n", "not an Orvanta save file"},
        {"another version", otherVersion, "version \"7\""},
        {"cut in half", cut, "cut short"},
        {"one bit flipped", flipped, "checksum does not match"},
        {"checksum line removed", good.substr(0, good.find("crc32 ")), "cut short"},
        {"unknown kind", SaveFile::seal("orvanta-save 1\nreal SAVED_KEY_CURRENT_MONEY 1.5\n"),
         "line 2: its kind"},
        {"no value", SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY\n"),
         "line 2: it is not"},
        {"integer with text", SaveFile::seal("orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY 12ab\n"),
         "not a whole number"},
        {"integer too large", SaveFile::seal("orvanta-save 1\ninteger K 9223372036854775808\n"),
         "not a whole number"},
        {"bad escape", SaveFile::seal("orvanta-save 1\ntext K 50%\n"), "text value is not written"},
        {"raw control byte", SaveFile::seal("orvanta-save 1\ntext K a\tb\n"), "text value is not written"},
        {"empty key", SaveFile::seal("orvanta-save 1\ntext  v\n"), "key is not written"},
        {"key twice", SaveFile::seal("orvanta-save 1\ninteger K 1\ninteger L 2\ntext K x\n"),
         "line 4: its key \"K\" came before"},
        {"a key twice with a line break in it",
         SaveFile::seal("orvanta-save 1\ninteger K%0Aok 1\ntext K%0Aok x\n"),
         "its key \"K%0Aok\" came before"},
    };
    for (const Case& each : cases) {
        SaveFile::ReadResult result = SaveFile::read(each.contents);
        EXPECT_FALSE(result.isValid()) << each.name;
        EXPECT_NE(result.error.find(each.reason), std::string::npos) << each.name << ": " << result.error;
        EXPECT_TRUE(result.rows.empty()) << each.name;
        // The length 2 is needed because a plain C string would end at the NUL. The error must
        // stay on one line even when it quotes a key with a line break, hence "K%0Aok".
        EXPECT_EQ(result.error.find_first_of(std::string("\n\0", 2)), std::string::npos) << each.name;
    }
}

} // namespace
