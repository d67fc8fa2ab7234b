/*
 * Fixes the formats in which VelmUtil keeps values in the store and the rules by which it reads
 * them back. The fixture tests pass an object and a kind to setValueToUserDefault, look at the raw
 * row through the sandbox's store, and read it again with getValueFromUserDefault. The object goes
 * with the kind: a Variant for integers and texts, a string list for lists, a VariantMap for maps.
 * A read that finds nothing returns false and leaves the caller's object alone, so the tests fill
 * it beforehand with a value they would recognise. The last two tests cover number parsing and key
 * texts without a store.
 */
#include "CoreSandbox.h"
#include "core/VelmUtil.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using TextList = std::vector<std::string>;

class SavedStateTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the short keys used here do not carry over
    // from one test to another.
    CoreSandbox sandbox;
};

TEST_F(SavedStateTest, IntegersBelowZeroReadAsMissingAndLeaveTheOutputAlone) {
    const struct {
        std::optional<int> stored;
        bool found;
        int readValue;
    } cases[] = {{std::nullopt, false, 0}, {-5, false, 0}, {-1, false, 0}, {0, true, 0}, {42, true, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        // Each case starts without the row, so the result does not depend on the order of the
        // table.
        sandbox.getStore()->deleteValueForKey("K");
        if (c.stored) {
            Variant value(*c.stored);
            VelmUtil::setValueToUserDefault("K", &value, VelmUtil::KIND_INTEGER);
        }
        // A text can't be mistaken for one of the integer results, so finding it again shows that
        // the read did not touch the output.
        Variant out("untouched");
        EXPECT_EQ(VelmUtil::getValueFromUserDefault("K", VelmUtil::KIND_INTEGER, &out), c.found);
        if (c.found)
            EXPECT_EQ(out, Variant(c.readValue));
        else
            EXPECT_EQ(out, Variant("untouched"));
        // This getter has no way to report a missing value: no row, -5 and -1 all come back as 0,
        // just like a stored 0.
        EXPECT_EQ(VelmUtil::getIntValueUserDefault("K"), c.readValue);
    }
}

TEST_F(SavedStateTest, TextKindStoresIntegersAsDecimalAndReadsEmptyAsMissing) {
    // Below zero on purpose: -12 survives as text, while the integer kind reads negative numbers
    // as missing.
    Variant number(-12);
    VelmUtil::setValueToUserDefault("T", &number, VelmUtil::KIND_TEXT);
    EXPECT_EQ(sandbox.getStore()->getStringForKey("T", "none"), "-12");
    Variant out;
    ASSERT_TRUE(VelmUtil::getValueFromUserDefault("T", VelmUtil::KIND_TEXT, &out));
    EXPECT_EQ(out, Variant("-12"));

    // The empty text replaces the -12 stored above. The next read has to fail and keep the 7;
    // getting -12 back would mean that the empty text was not written.
    Variant empty("");
    VelmUtil::setValueToUserDefault("T", &empty, VelmUtil::KIND_TEXT);
    Variant kept(7);
    EXPECT_FALSE(VelmUtil::getValueFromUserDefault("T", VelmUtil::KIND_TEXT, &kept));
    EXPECT_EQ(kept, Variant(7));
}

// The separator ends each element instead of standing between two. That keeps empty elements
// apart: a, an empty text and b become "a@@b@", and a list of one empty text becomes "@".
TEST_F(SavedStateTest, TextListsStoreEveryElementFollowedByTheSeparator) {
    const struct {
        TextList list;
        std::string stored;
        TextList readBack;
    } cases[] = {
        {{"a", "b"}, "a@b@", {"a", "b"}},
        {{"a", "", "b"}, "a@@b@", {"a", "", "b"}},
        {{""}, "@", {""}},
        {{"3_1", "7_4"}, "3_1@7_4@", {"3_1", "7_4"}},
        // No escaping exists, so an element holding the separator is left out instead of splitting.
        {{"a", "x@y", "b"}, "a@b@", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        VelmUtil::setValueToUserDefault("L", &c.list, VelmUtil::KIND_TEXT_LIST);
        EXPECT_EQ(sandbox.getStore()->getStringForKey("L"), c.stored);
        // The old element has to be gone afterwards, since a read replaces the caller's list and
        // does not append to it.
        TextList out = {"old"};
        ASSERT_TRUE(VelmUtil::getValueFromUserDefault("L", VelmUtil::KIND_TEXT_LIST, &out));
        EXPECT_EQ(out, c.readBack);
    }
}

TEST_F(SavedStateTest, AnEmptyListReadsAsMissingAndKeepsTheCallersList) {
    // With no element there is no separator to write either, so an empty list cannot be told from
    // one that was never stored. Callers that need the difference can't get it from the return
    // value.
    TextList empty;
    VelmUtil::setValueToUserDefault("L", &empty, VelmUtil::KIND_TEXT_LIST);
    TextList out = {"kept"};
    EXPECT_FALSE(VelmUtil::getValueFromUserDefault("L", VelmUtil::KIND_TEXT_LIST, &out));
    EXPECT_EQ(out, TextList{"kept"});
}

// An entry is written as key, "==", a type tag, the value and "@", with I_ for integers and S_ for
// texts. Floats, doubles, booleans, lists and empty Variants have no tag and are left out, so a
// map of only such values becomes the empty text. The order is that of the keys, not of insertion:
// eventFileName comes before invokeScene.
TEST_F(SavedStateTest, MapsSerializeIntegersAndTextsInKeyOrder) {
    const struct {
        VariantMap map;
        std::string text;
    } cases[] = {
        {{{"invokeScene", 1}, {"eventType", 2}, {"eventFileName", "e0_enter.txt"}},
         "eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@"},
        {{{"f", 1.5f}, {"t", "kept"}}, "t==S_kept@"},
        {{{"b", true}, {"d", 2.0}, {"l", VariantList{Variant(1)}}, {"n", Variant()}}, ""},
        {{{"neg", -30}}, "neg==I_-30@"},
        // Separators inside a key or a text would read back as other entries: such entries are left out.
        {{{"a@b", 1}, {"c", "x==y"}, {"d=", 2}, {"ok", "v"}}, "ok==S_v@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VelmUtil::serializeHashToString(c.map), c.text);
    }
}

// Reading is looser than writing. An unknown tag such as Q_ reads as text, "-4x" under I_ gives
// -4, the later of two equal keys wins, and a value ends at a second "==", so "k==S_v==extra@"
// gives just v.
TEST_F(SavedStateTest, MapTextsReadBackByTheirTypeTag) {
    const struct {
        std::string text;
        VariantMap map;
    } cases[] = {
        {"x==I_12@y==S_abc@", {{"x", 12}, {"y", "abc"}}},
        {"z==Q_ab@", {{"z", "ab"}}},
        {"eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@",
         {{"eventFileName", "e0_enter.txt"}, {"eventType", 2}, {"invokeScene", 1}}},
        {"n==I_-4x@a==S_1@a==S_2@", {{"n", -4}, {"a", "2"}}},
        {"k==S_v==extra@", {{"k", "v"}}},
        // Damage from outside the game: a piece without "==" is skipped, a cut value reads empty.
        {"garbage@k==I@", {{"k", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VariantMap read = VelmUtil::unSerializeStringToHash(c.text);
        EXPECT_EQ(read, c.map);
        // The types are compared on their own, so the "2" under an S_ tag has to come back as a
        // text and not as the number 2.
        for (const auto& [key, value] : c.map)
            EXPECT_EQ(read[key].getType(), value.getType()) << key;
    }
}

TEST_F(SavedStateTest, MapsGoThroughTheStoreAndReplaceTheCallersMap) {
    VariantMap map = {{"invokeScene", 1}, {"eventType", 2}, {"eventFileName", "e0_enter.txt"}};
    VelmUtil::setValueToUserDefault("M", &map, VelmUtil::KIND_MAP);
    EXPECT_EQ(sandbox.getStore()->getStringForKey("M"),
              "eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@");
    // The stale entry has to disappear, as a read replaces the whole map and does not merge into
    // it.
    VariantMap out = {{"stale", 9}};
    ASSERT_TRUE(VelmUtil::getValueFromUserDefault("M", VelmUtil::KIND_MAP, &out));
    EXPECT_EQ(out, map);
}

TEST_F(SavedStateTest, UnknownKindsStoreNothingAndReadNothing) {
    Variant value(5);
    // 7 is not a kind that VelmUtil handles, so the write must not create a row.
    VelmUtil::setValueToUserDefault("U", &value, 7);
    EXPECT_FALSE(sandbox.getStore()->hasKey("U"));

    // The same write over an existing row must neither change nor delete it, so the 3 stays.
    sandbox.getStore()->setIntegerForKey("U", 3);
    VelmUtil::setValueToUserDefault("U", &value, 7);
    EXPECT_EQ(sandbox.getStore()->getIntegerForKey("U"), 3);
    Variant out("untouched");
    EXPECT_FALSE(VelmUtil::getValueFromUserDefault("U", 7, &out));
    EXPECT_EQ(out, Variant("untouched"));
}

TEST_F(SavedStateTest, RemovingDeletesTheKeyWhateverKindIsNamed) {
    sandbox.getStore()->setIntegerForKey("I", 4);
    sandbox.getStore()->setStringForKey("S", "a@");
    // The kinds are mismatched on purpose: the integer row is removed as a map and the text row as
    // an integer.
    VelmUtil::removeValueFromUserDefault("I", VelmUtil::KIND_MAP);
    VelmUtil::removeValueFromUserDefault("S", VelmUtil::KIND_INTEGER);
    EXPECT_FALSE(sandbox.getStore()->hasKey("I"));
    EXPECT_FALSE(sandbox.getStore()->hasKey("S"));
}

TEST_F(SavedStateTest, WritesSurviveAStoreRestart) {
    TextList list = {"1_0", "2_3"};
    VelmUtil::setValueToUserDefault("L", &list, VelmUtil::KIND_TEXT_LIST);
    Variant fuel(250);
    VelmUtil::setValueToUserDefault("F", &fuel, VelmUtil::KIND_INTEGER);
    // The restart lies between writing and reading, so the values have to come from what the store
    // kept.
    sandbox.restart();
    TextList out;
    ASSERT_TRUE(VelmUtil::getValueFromUserDefault("L", VelmUtil::KIND_TEXT_LIST, &out));
    EXPECT_EQ(out, list);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault("F"), 250);
}

TEST(DecimalRuleTest, ReadsLeadingDigitsTheCLibraryWay) {
    // Leading white space and one sign are allowed, then digits are read up to the first other
    // character: "12abc" gives 12. Without a digit the result is 0, also for "- 5", where a space
    // follows the sign. Leading zeros do not mean octal, and numbers beyond the range of int stop
    // at INT_MAX or INT_MIN.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},
        {"12abc", 12},
        {"  -7", -7},
        {"+3", 3},
        {"\t\n42", 42},
        {"5\r", 5},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1 2", 1},
        {"0009", 9},
        {"- 5", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelmUtil::getIntFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(SavedKeyFormatTest, IndexedKeysAndTimesUseTheStoredFormats) {
    EXPECT_EQ(VelmUtil::createIndexedKey("SAVED_KEY_TUTORIAL", 3), "SAVED_KEY_TUTORIAL3");
    // The index is appended in decimal with no separator, and a negative one keeps its minus sign.
    EXPECT_EQ(VelmUtil::createIndexedKey("SAVED_KEY_ARCHIVE", -1), "SAVED_KEY_ARCHIVE-1");
    EXPECT_EQ(VelmUtil::createTimeString(1767225600), "1767225600");
    // 3000000000 is above the largest 32-bit signed integer, 2147483647, so the time must not pass
    // through an int on its way to text.
    EXPECT_EQ(VelmUtil::createTimeString(3000000000LL), "3000000000");
}

} // namespace
