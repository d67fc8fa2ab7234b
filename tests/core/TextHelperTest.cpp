/*
 * Pins VelmUtil's text helpers with tables of input and expected output: counting, cutting and
 * breaking UTF-8 text by characters instead of bytes, turning separators into line feeds and
 * joining lists. One group feeds text that ends in the middle of a multibyte character. The height
 * conversion at the end stands apart: it needs a sandbox, a harness with a screen size and the
 * master fixtures, because its result depends on the screen scale.
 */
#include "CoreSandbox.h"
#include "core/VelmUtil.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// "あ" is three bytes, "α" two, "😀" four.
TEST(TextHelperTest, CountsCharactersByTheirLeadByte) {
    const struct {
        const char* text;
        // Characters, not bytes: "αβc" is 2 + 2 + 1 = 5 bytes but counts 3.
        int length;
    } cases[] = {{"αβc", 3}, {"あA", 2}, {"", 0}, {"ABCDE", 5}, {"😀x", 2}, {"頼む…", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(VelmUtil::getUTF8Strlen(c.text), c.length) << c.text;
}

TEST(TextHelperTest, CutsByCharacterIndexes) {
    const struct {
        const char* text;
        int start;
        // Zero means up to the end of the text, while a negative count gives an empty result. A
        // start before the text still uses up the count: from -2, a count of 3 covers indexes -2,
        // -1 and 0, so only "A" is left. With start 1 and count 2147483647, start plus count does
        // not fit an int, yet the rest of the text must come back.
        int count;
        const char* result;
    } cases[] = {
        {"ABCDE", 1, 2, "BC"},
        {"ABCDE", 3, 0, "DE"},
        {"ABCDE", 9, 0, ""},
        {"ABCDE", 9, 2, ""},
        {"ABCDE", 3, 9, "DE"},
        {"ABCDE", 0, 0, "ABCDE"},
        {"あいうえお", 1, 2, "いう"},
        {"αβc", 1, 0, "βc"},
        {"ABCDE", -2, 3, "A"},
        {"ABCDE", 2, -1, ""},
        {"ABCDE", 1, 2147483647, "BCDE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VelmUtil::createMultiSubStr(c.text, c.start, c.count), c.result)
            << c.text << " from " << c.start << " count " << c.count;
    }
}

TEST(TextHelperTest, BreaksALineAfterACharacterPosition) {
    const struct {
        const char* text;
        // Position 0 leaves the text alone. A position at or past the end appends the line feed,
        // so even the empty text becomes "\n".
        int position;
        const char* result;
    } cases[] = {
        {"ABCDE", 2, "AB\nCDE"}, {"ABCDE", 0, "ABCDE"},     {"ABCDE", 7, "ABCDE\n"},
        {"ABCDE", 5, "ABCDE\n"}, {"あいう", 1, "あ\nいう"}, {"", 3, "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelmUtil::createChLineString(c.text, c.position), c.result)
            << c.text << " at " << c.position;
}

// A text cut inside a multibyte character (a truncated master field, a damaged store) ends the walk at
// its last byte: the cut character counts once and only the bytes that exist are copied.
TEST(TextHelperTest, ATextCutInsideACharacterIsNeverReadPastItsEnd) {
    // E3 announces three bytes and only two are there.
    const std::string cutThreeByte = std::string("ab") + "\xE3\x81";
    const std::string loneFourByteLead = std::string("x") + "\xF0";

    EXPECT_EQ(VelmUtil::getUTF8Strlen(cutThreeByte), 3);
    EXPECT_EQ(VelmUtil::getUTF8Strlen(loneFourByteLead), 2);
    EXPECT_EQ(VelmUtil::createMultiSubStr(cutThreeByte, 2, 0), "\xE3\x81");
    EXPECT_EQ(VelmUtil::createMultiSubStr(cutThreeByte, 0, 2), "ab");
    EXPECT_EQ(VelmUtil::createMultiSubStr(loneFourByteLead, 1, 1), "\xF0");
    EXPECT_EQ(VelmUtil::createMultiSubStr(cutThreeByte, 0, 0), cutThreeByte);
    EXPECT_EQ(VelmUtil::createChLineString(cutThreeByte, 2), std::string("ab\n") + "\xE3\x81");

    // Long enough to live on the heap, so a read past its end also shows under the address sanitizer.
    const std::string longCut = std::string("0123456789ABCDEFGHIJ") + "\xF0";
    EXPECT_EQ(VelmUtil::getUTF8Strlen(longCut), 21);
    EXPECT_EQ(VelmUtil::createMultiSubStr(longCut, 20, 0), "\xF0");
}

TEST(TextHelperTest, JoinsAndTurnsSeparatorsIntoLineFeeds) {
    // The empty piece between two separators keeps its line, but a separator at the very end adds
    // none.
    EXPECT_EQ(VelmUtil::changeSeparatorToChLine("a|b||c|", "|"), "a\nb\n\nc");
    EXPECT_EQ(VelmUtil::changeSeparatorToChLine("one+two", "+"), "one\ntwo");
    EXPECT_EQ(VelmUtil::joinArray({"only"}, "@"), "only");
    EXPECT_EQ(VelmUtil::joinArray({}, "@"), "");
    EXPECT_EQ(VelmUtil::joinArray({"boost_5", "", "boost_18"}, "@"), "boost_5@@boost_18");
}

TEST(TextHelperTest, Converts480UnitHeightsThroughTheScreenScale) {
    CoreSandbox sandbox;
    testing_support::Harness harness({1080, 1920});
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/core/masters");
    // The heights below are the input divided by this scale, 240 / 0.84375 = 284.444, so a
    // different scale ends the test here.
    ASSERT_FLOAT_EQ(VelmGlobalData::sharedManager()->getScaleX(), 0.84375f);
    EXPECT_NEAR(VelmUtil::convert480HeightToScreenHeight(240), 284.444f, 0.001f);
    EXPECT_NEAR(VelmUtil::convert480HeightToScreenHeight(480), 568.889f, 0.001f);
    EXPECT_FLOAT_EQ(VelmUtil::convert480HeightToScreenHeight(0), 0);
}

} // namespace
