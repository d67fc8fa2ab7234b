/*
 * Runs JniText's UTF-8 and UTF-16 conversions in both directions over tables of input and expected
 * output. Malformed input is neither dropped nor refused: it comes out as U+FFFD while the text
 * around it survives.
 */
#include "host/jni/JniText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(JniTextTest, Utf8BecomesUtf16WithSurrogatePairsAndBadBytesBecomeReplacements) {
    struct Case {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    };
    // Bad UTF-8 yields one U+FFFD per byte, not one per sequence: F4 90 80 80 gives four. The zero
    // row passes explicit lengths, because a plain literal would end at the zero and leave just
    // "a".
    const Case cases[] = {
        {"ascii", "boost_5#a#1", u"boost_5#a#1"},
        {"japanese", "加速装置 240円", u"加速装置 240円"},
        {"outside the basic plane", "🎤x", u"\U0001F3A4x"},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence", "\xE5\x86", u"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(JniText::convertToUtf16(testCase.utf8), testCase.utf16);
    }
}

TEST(JniTextTest, Utf16BecomesUtf8AndLoneSurrogatesBecomeReplacements) {
    struct Case {
        const char* label;
        std::u16string utf16;
        std::string utf8;
    };
    // 0x1F3A4 less 0x10000 is 0xF3A4, which splits into 0xD83C and 0xDFA4, so the two lone rows
    // use the halves of the pair above them. EF BF BD is U+FFFD in UTF-8.
    const Case cases[] = {
        {"japanese", u"頼む…アプリを", "頼む…アプリを"},
        {"surrogate pair", u"\U0001F3A4", "🎤"},
        {"lone high surrogate", std::u16string(1, char16_t(0xD83C)) + u"a",
         "\xEF\xBF\xBD"
         "a"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDFA4)), "\xEF\xBF\xBD"},
        {"two-byte form", u"\u00A5", "\xC2\xA5"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(JniText::convertToUtf8(testCase.utf16), testCase.utf8);
    }
}

} // namespace
