// The first byte the game cannot show as written, which the content checks point writers at.
#include "core/TextValidity.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TextValidity, FindsTheFirstByteThatIsNotWellFormedUtf8) {
    const struct {
        const char* name;
        // A std::string and not a char pointer, so that the NUL case can carry its zero byte
        // inside an explicit length of 4.
        std::string text;
        // A byte index, npos when the text is well formed. It names the start of the bad sequence,
        // not the byte where decoding fails: after the three bytes of "ひ" the cut sequence is
        // reported at 3.
        size_t badByte;
        const char* description;
    } cases[] = {
        {"plain ASCII", "abc,1,2", std::string::npos, ""},
        {"Japanese and an emoji", "ひかり\xF0\x9F\x8E\xA4", std::string::npos, ""},
        {"the highest code point", "\xF4\x8F\xBF\xBF", std::string::npos, ""},
        {"a NUL byte", std::string("ab\0c", 4), 2, "a NUL byte"},
        {"a lone continuation byte", "a\x80", 1, "invalid UTF-8"},
        {"a Latin-1 byte", "caf\xE9!", 3, "invalid UTF-8"},
        {"an overlong slash", "x\xC0\xAF", 1, "invalid UTF-8"},
        {"an overlong three-byte form", "\xE0\x80\xAF", 0, "invalid UTF-8"},
        {"a surrogate", "ok\xED\xA0\x80", 2, "invalid UTF-8"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, "invalid UTF-8"},
        {"a sequence cut at the end", "ひ\xE3\x81", 3, "invalid UTF-8"},
        {"a sequence cut by ASCII",
         "\xE3\x81"
         "a",
         0, "invalid UTF-8"},
    };
    for (const auto& c : cases) {
        size_t bad = TextValidity::findBadByte(c.text);
        EXPECT_EQ(bad, c.badByte) << c.name;
        // npos is not a position in the text, so well-formed cases skip the description.
        if (bad != std::string::npos) {
            EXPECT_EQ(TextValidity::describeBadByte(c.text, bad), c.description) << c.name;
        }
    }
}

} // namespace
