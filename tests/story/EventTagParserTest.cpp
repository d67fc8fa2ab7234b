#include "story/EventTagParser.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Tag = EventTagParser::Tag;

struct FindCase {
    std::string line;
    Tag tag;
};

TEST(EventTagParserTest, FindsTheFirstOpenerInSearchOrder) {
    const FindCase cases[] = {
        {"<BG=stage.png>", Tag::BG},
        {"<MOVE_IMAGE TAG=3 POS=1,2>", Tag::MOVE_IMAGE},
        {"<COLOR_IMAGE TAG=3 COLOR=1,2,3>", Tag::COLOR_IMAGE},
        {"<END_NIKO>", Tag::END_NIKO},
        {"<END_FUTURE_MESSAGE>", Tag::END_FUTURE_MESSAGE},
        {"<NIKO>", Tag::NIKO},
        // Openers are found anywhere, and the search order decides between two.
        {"せりふ<BGのなか", Tag::BG},
        {"<SPEAKER=あ> <IMAGE=x.png>", Tag::IMAGE},
        {"<PLAY_SE=1>", Tag::PLAY_SE},
        {"ただのせりふ", Tag::TEXT},
        {"<bg=stage.png>", Tag::TEXT},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(EventTagParser::findTag(c.line), c.tag) << c.line;
}

TEST(EventTagParserTest, FindsEveryOpenerOfALine) {
    EXPECT_EQ(EventTagParser::findAllTags("<SPEAKER=あ> <IMAGE=x.png>"),
              (std::vector<Tag>{Tag::IMAGE, Tag::SPEAKER}));
    EXPECT_TRUE(EventTagParser::findAllTags("ただのせりふ").empty());
}

struct TokenCase {
    std::string line;
    std::vector<std::string> tokens;
};

TEST(EventTagParserTest, TokensAreTheNonEmptyPiecesInsideTheFirstBrackets) {
    const TokenCase cases[] = {
        {"<IMAGE=a.png  POS=1,2 FADE>", {"IMAGE=a.png", "POS=1,2", "FADE"}},
        {"前置き <BG=a.png> 後ろ <BG=b.png>", {"BG=a.png"}},
        {"<BG=a.png", {"BG=a.png"}},
        {"<>", {}},
        {"<SPEAKER=名前>\r", {"SPEAKER=名前"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(EventTagParser::extractTagContent(c.line), c.tokens) << c.line;
}

struct KeyValueCase {
    std::string token;
    std::string key;
    std::string value;
    bool hasValue;
};

TEST(EventTagParserTest, KeyBeforeTheFirstEqualsValueUpToTheSecond) {
    const KeyValueCase cases[] = {
        {"BG=a.png", "BG", "a.png", true},
        {"FADE", "FADE", "", false},
        {"A=b=c", "A", "b", true},
        {"TAG=", "TAG", "", true},
    };
    for (const KeyValueCase& c : cases) {
        std::string key;
        std::string value = "untouched";
        EventTagParser::parseOneTag(c.token, &key, &value);
        EXPECT_EQ(key, c.key) << c.token;
        EXPECT_EQ(value, c.value.empty() ? "untouched" : c.value) << c.token;

        std::vector<EventTagParser::Token> tokens = EventTagParser::parseTokens("<" + c.token + ">");
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].value, c.value);
        EXPECT_EQ(tokens[0].hasValue, c.hasValue) << c.token;
    }
}

struct NumbersCase {
    std::string value;
    int count;
    std::vector<int> numbers;
};

TEST(EventTagParserTest, NumberListsFillMissingPiecesWithZeroAndSaturate) {
    const NumbersCase cases[] = {
        {"160,240", 2, {160, 240}},
        {"160", 2, {160, 0}},
        {"", 3, {0, 0, 0}},
        {"255,128", 3, {255, 128, 0}},
        {"12px,abc", 2, {12, 0}},
        {"1,2,3,4", 3, {1, 2, 3}},
        {"99999999999999,-99999999999999", 2, {INT_MAX, INT_MIN}},
    };
    for (const NumbersCase& c : cases)
        EXPECT_EQ(EventTagParser::readIntegers(c.value, c.count), c.numbers) << c.value;
}

} // namespace
