/*
 * Pins down how one line of an event script is read, mostly as tables of input lines and the exact
 * result expected for each. The tests follow the parser's own path: an opener gives the tag, the
 * text inside the first brackets is split into tokens, a token into key and value, a value into
 * integers, and decode turns the tokens into one Arguments record. Two loops over the tags then
 * hold getKeysRead and readsKey to what decode really does with a key.
 */
#include "story/EventTagParser.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Tag = EventTagParser::Tag;

struct FindCase {
    std::string line;
    Tag tag;
};

// Position in the line does not count: IMAGE wins over the SPEAKER standing before it. END_NIKO is
// not mistaken for NIKO because an opener includes its bracket, and "<NIKO" does not occur in
// "<END_NIKO>". Matching is case sensitive, and a line without an opener falls back to TEXT.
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

// The tags come back in search order, not in the order of the line, so IMAGE precedes SPEAKER
// here.
TEST(EventTagParserTest, FindsEveryOpenerOfALine) {
    EXPECT_EQ(EventTagParser::findAllTags("<SPEAKER=あ> <IMAGE=x.png>"),
              (std::vector<Tag>{Tag::IMAGE, Tag::SPEAKER}));
    EXPECT_TRUE(EventTagParser::findAllTags("ただのせりふ").empty());
}

struct TokenCase {
    std::string line;
    std::vector<std::string> tokens;
};

// Repeated spaces give no empty token, a missing closing bracket lets the content run to the end
// of the line, and a carriage return after the bracket is dropped with the rest of the text
// outside.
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
        // parseOneTag leaves the caller's value alone when the token's value is missing or empty,
        // and the preset word makes that visible. FADE and TAG= therefore look alike here;
        // hasValue from parseTokens tells them apart, false for the first and true for the second.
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

// The count fixes the length of the result: "160" read as two gives 160 and 0, while the 4 of
// "1,2,3,4" read as three is dropped. Digits before a letter count, so "12px" is 12 and "abc" is
// 0, and numbers beyond the range of int stop at INT_MAX or INT_MIN.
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

Tag tagAt(size_t index) {
    return static_cast<Tag>(index);
}

EventTagParser::Arguments decodeLine(Tag tag, const std::string& line) {
    return EventTagParser::decode(tag, EventTagParser::parseTokens(line));
}

// A key a tag lists but never decodes would pass the checker and do nothing in the player.
TEST(EventTagParserTest, EveryKeyATagReadsChangesWhatItsLineDecodesTo) {
    for (size_t i = 0; i < EventTagParser::tagCount; ++i) {
        const std::string name = EventTagParser::getTagName(tagAt(i));
        const EventTagParser::Arguments bare = decodeLine(tagAt(i), "<" + name + ">");
        for (const std::string& key : EventTagParser::getKeysRead(tagAt(i))) {
            EXPECT_TRUE(EventTagParser::readsKey(tagAt(i), key)) << name << " " << key;
            // The value 7,8,9 suits each kind of argument: it reads as the number 7, the pair 7
            // and 8, the triple or plain text. Each reading differs from the defaults of the bare
            // line.
            EXPECT_NE(decodeLine(tagAt(i), "<" + name + " " + key + "=7,8,9>"), bare) << name << " " << key;
        }
    }
}

// A key the checker calls ignored must be ignored by the player too, even when another tag reads it.
TEST(EventTagParserTest, KeysATagDoesNotReadChangeNothing) {
    // ALPHA joins the set whether or not a tag lists it, so the loop below also tries a key that
    // did not come from getKeysRead.
    std::set<std::string> everyKey{"ALPHA"};
    for (size_t i = 0; i < EventTagParser::tagCount; ++i)
        for (const std::string& key : EventTagParser::getKeysRead(tagAt(i)))
            everyKey.insert(key);
    for (size_t i = 0; i < EventTagParser::tagCount; ++i) {
        const std::string name = EventTagParser::getTagName(tagAt(i));
        const EventTagParser::Arguments bare = decodeLine(tagAt(i), "<" + name + ">");
        for (const std::string& key : everyKey) {
            if (EventTagParser::readsKey(tagAt(i), key))
                continue;
            EXPECT_EQ(decodeLine(tagAt(i), "<" + name + " " + key + "=7,8,9>"), bare) << name << " " << key;
        }
    }
    EXPECT_TRUE(EventTagParser::getKeysRead(Tag::TEXT).empty());
    EXPECT_FALSE(EventTagParser::readsKey(Tag::BG, ""));
}

TEST(EventTagParserTest, EveryTagHasItsOwnNameAndItsOpenerFindsIt) {
    std::set<std::string> names;
    for (size_t i = 0; i < EventTagParser::tagCount; ++i) {
        const std::string name = EventTagParser::getTagName(tagAt(i));
        EXPECT_TRUE(names.insert(name).second) << name;
        // Fails when an opener earlier in the search order is a prefix of this tag's name, since
        // the earlier tag would then take the line.
        EXPECT_EQ(EventTagParser::findTag("<" + name + ">"), tagAt(i)) << name;
    }
}

struct DecodeCase {
    std::string line;
    Tag tag;
    EventTagParser::Arguments arguments;
};

// Starts from default Arguments, so a case lists just the fields its line changes and the
// comparison still catches a stray change in the others. A plain function pointer is enough
// because the lambdas capture nothing.
EventTagParser::Arguments makeArguments(void (*fill)(EventTagParser::Arguments&)) {
    EventTagParser::Arguments arguments;
    fill(arguments);
    return arguments;
}

TEST(EventTagParserTest, ALineDecodesToWhatThePlayerActsOn) {
    using A = EventTagParser::Arguments;
    const DecodeCase cases[] = {
        // Each BG value acts in turn, and a CLEAR ends the line.
        {"<BG=a.png BG=b.png BG=CLEAR BG=c.png>", Tag::BG, makeArguments([](A& a) {
             a.backgrounds = {"a.png", "b.png"};
             a.clearsBackgrounds = true;
         })},
        // Elsewhere the later value wins, FADE needs no value and a short list is filled with zeros.
        {"<IMAGE=Images/event/a.png POS=1,2 SIZE=30 TAG=4 TAG=5 FADE IMAGE=Images/event/b.png>", Tag::IMAGE,
         makeArguments([](A& a) {
             a.text = "Images/event/b.png";
             a.position = {1, 2};
             a.size = {30, 0};
             a.number = 5;
             a.fade = true;
         })},
        {"<MOVE_IMAGE TAG=3 POS=-10,20 COLOR=1,2,3>", Tag::MOVE_IMAGE, makeArguments([](A& a) {
             a.number = 3;
             a.position = {-10, 20};
         })},
        {"<COLOR_IMAGE TAG=3 COLOR=255,128>", Tag::COLOR_IMAGE, makeArguments([](A& a) {
             a.number = 3;
             a.color = {255, 128, 0};
         })},
        {"<GET_ITEM ITEM_ID=12px>", Tag::GET_ITEM, makeArguments([](A& a) { a.number = 12; })},
        // A name without a value still stands on the line; CHANGE_BGM then asks for the empty value.
        {"<CHANGE_BGM>", Tag::CHANGE_BGM, makeArguments([](A& a) { a.given = true; })},
        {"<SPEAKER=ひかり>", Tag::SPEAKER, makeArguments([](A& a) {
             a.given = true;
             a.text = "ひかり";
         })},
        {"<TERMS=100>", Tag::TERMS, makeArguments([](A& a) {
             a.given = true;
             a.text = "100";
             a.number = 100;
         })},
        {"<NIKO=3 TAG=2>", Tag::NIKO, A()},
        {"ただのせりふ", Tag::TEXT, A()},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decodeLine(c.tag, c.line), c.arguments) << c.line;
}

} // namespace
