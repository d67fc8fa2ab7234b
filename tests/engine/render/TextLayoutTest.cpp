/*
 * Checks how text is broken into lines, measured, aligned and cut off, using a made-up bitmap font
 * whose widths can be added up by hand. The font description is parsed anew for each fixture test;
 * a text and its options then go through TextLayout::layOut, and the resulting lines, widths,
 * glyph pens and sizes are compared with sums worked out beforehand. Tests without the fixture
 * cover the UTF-8 conversion that the line comparisons rely on, and repeat the line-break rules
 * with an installed Japanese font.
 */
#include "engine/render/TextLayout.h"

#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/render/FontFace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Round numbers make every break predictable: Japanese 20 wide, Latin and digits 10, a space 5;
// line height 20 with the baseline 16 below the top. Also a kerning pair "AV".
std::string makeFixedFont() {
    std::string fnt = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"f.png\"\n";
    // Every glyph is a 1 x 1 picture at the page's corner with no offset, so only the advance
    // tells one character from another in a layout.
    auto addChar = [&fnt](char32_t c, int advance) {
        fnt += "char id=" + std::to_string(unsigned(c)) +
               " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=" + std::to_string(advance) + "\n";
    };
    // A character used in a fixture test must be listed here or be printable ASCII; otherwise the
    // font has no advance for it and the expected widths no longer add up.
    for (char32_t c : std::u32string(U"あいうえおかきくけこパティーレベルです。、」「』『！？"))
        addChar(c, 20);
    for (char32_t c = U'!'; c <= U'~'; ++c)
        addChar(c, 10);
    addChar(U' ', 5);
    // 65 and 86 are the codes of A and V: the pair takes 20 - 3 = 17.
    fnt += "kerning first=65 second=86 amount=-3\n";
    return fnt;
}

std::string toUtf8(const std::u32string& text) {
    return TextLayout::encodeUtf8(text);
}

std::vector<std::string> linesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const std::u32string& line : layout.getLines())
        lines.push_back(toUtf8(line));
    return lines;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // A parse failure stops the test here with the parser's message, so the test bodies can
    // dereference font unchecked.
    void SetUp() override {
        std::string error;
        font = RefPtr<BMFontConfiguration>(
            BMFontConfiguration::createWithString(makeFixedFont(), "fixed.fnt", &error));
        ASSERT_TRUE(font) << error;
    }
    // The fixture gives up its own reference first, then empties the pool, so nothing a test left
    // there reaches the next one.
    void TearDown() override {
        font.reset();
        AutoreleasePool::getInstance().clear();
    }
    // One width serves both as the wrapping limit and as the alignment box; 0 turns both off.
    // Tests that need the two apart, or a visible limit, fill in Options themselves.
    TextLayout layOut(const std::string& text, float boxWidth, float boxHeight = 0,
                      TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
        TextLayout::Options options;
        options.wrapWidth = boxWidth;
        options.boxWidth = boxWidth;
        options.boxHeight = boxHeight;
        options.hAlignment = h;
        options.vAlignment = v;
        return TextLayout::layOut(text, *font, options);
    }

    RefPtr<BMFontConfiguration> font;
};

// In "あいう。" three kana fill 60 and the full stop would pass it; it may not open a line, so う goes
// down with it, leaving 40 and 40. "あい」。う" goes back one further, since 」 may not open a line
// either. "ab cd ef" would be 70 wide, so it breaks at the second space, which then belongs to
// neither line.
TEST_F(TextLayoutTest, BreaksLinesWhereJapaneseAndLatinRulesAllow) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"japanese breaks anywhere", "あいうえお", 60, {"あいう", "えお"}},
        {"exact fit stays on one line", "あいう", 60, {"あいう"}},
        {"full stop pulls its neighbour down", "あいう。", 60, {"あい", "う。"}},
        {"comma too", "あいう、えお", 60, {"あい", "う、え", "お"}},
        {"closing marks in a row move together", "あい」。う", 60, {"あ", "い」。", "う"}},
        {"opening bracket never ends a line", "あい「う」", 60, {"あい", "「う」"}},
        {"long vowel and small kana stay attached", "あいパーティ", 60, {"あい", "パー", "ティ"}},
        {"latin breaks at spaces and drops them", "ab cd ef", 60, {"ab cd", "ef"}},
        {"several spaces vanish at the break", "abcd   ef", 45, {"abcd", "ef"}},
        {"a word longer than the line is cut", "abcdefgh", 30, {"abc", "def", "gh"}},
        {"digits stay together beside kana", "レベル10です", 60, {"レベル", "10です"}},
        {"a line of closing marks still breaks", "。。。。", 40, {"。。", "。。"}},
        {"newline always breaks", "あ\nい", 0, {"あ", "い"}},
        {"newline plus wrapping", "あいうえ\nお", 60, {"あいう", "え", "お"}},
        {"trailing newline makes an empty line", "ab\n", 0, {"ab", ""}},
        {"blank line in the middle", "a\n\nb", 0, {"a", "", "b"}},
        {"carriage returns are ignored", "a\r\nb", 0, {"a", "b"}},
        {"no box means no wrapping", "あいうえおかきくけこ", 0, {"あいうえおかきくけこ"}},
        {"empty text has no lines", "", 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout = layOut(c.text, c.width);
        EXPECT_EQ(linesOf(layout), c.lines);
        EXPECT_EQ(layout.getLineCount(), int(c.lines.size()));
        // Empty lines count at 20 like the others, while the empty text has no line and so height
        // 0.
        EXPECT_EQ(layout.getTextSize().height, 20.0f * float(c.lines.size()));
    }
}

// The pen carries kerning and spaces along: A at 0, V at 10 - 3 = 7, the second A at 7 + 10 + 5 =
// 22, and the line ends at 32.
TEST_F(TextLayoutTest, MeasuresLinesWithAdvancesAndKerning) {
    TextLayout layout = layOut("AV A\nab", 0);
    ASSERT_EQ(layout.getLineWidths().size(), 2u);
    EXPECT_EQ(layout.getLineWidths()[0], 10 - 3 + 10 + 5 + 10);
    EXPECT_EQ(layout.getLineWidths()[1], 20);
    EXPECT_EQ(layout.getTextSize(), Size(32, 40));
    EXPECT_EQ(layout.getSize(), layout.getTextSize());
    // Spaces place no glyph; the kerning pulls V left.
    ASSERT_EQ(layout.getGlyphs().size(), 5u);
    EXPECT_EQ(layout.getGlyphs()[1].codepoint, U'V');
    EXPECT_EQ(layout.getGlyphs()[1].pen.x, 7);
    EXPECT_EQ(layout.getGlyphs()[2].pen.x, 22);
    // A leading space of a paragraph keeps its room.
    EXPECT_EQ(layOut("  a", 0).getGlyphs()[0].pen.x, 10);
}

TEST_F(TextLayoutTest, AlignsLinesInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float boxWidth, boxHeight;
        float firstLineX, secondLineX, firstBaseline;
    } cases[] = {
        // Without a box the widest line ("abcd", 40) sets the width and the text the height.
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0, 0, 0, 40 - 16},
        {TextHAlignment::CENTER, TextVAlignment::TOP, 0, 0, 10, 0, 40 - 16},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0, 0, 20, 0, 40 - 16},
        // In a 100 × 100 box: two lines of 20 are 40 high.
        {TextHAlignment::LEFT, TextVAlignment::TOP, 100, 100, 0, 0, 100 - 16},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 100, 100, 40, 30, 70 - 16},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 100, 100, 80, 60, 40 - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v) << " in " << c.boxWidth);
        TextLayout layout = layOut("ab\nabcd", c.boxWidth, c.boxHeight, c.h, c.v);
        const auto& glyphs = layout.getGlyphs();
        ASSERT_EQ(glyphs.size(), 6u);
        EXPECT_EQ(glyphs[0].pen.x, c.firstLineX);
        EXPECT_EQ(glyphs[0].pen.y, c.firstBaseline);
        EXPECT_EQ(glyphs[0].line, 0);
        // Glyph 2 is the a of "abcd": the newline places no glyph, so the second line follows
        // directly on the first two.
        EXPECT_EQ(glyphs[2].pen.x, c.secondLineX);
        EXPECT_EQ(glyphs[2].pen.y, c.firstBaseline - 20);
        EXPECT_EQ(glyphs[2].line, 1);
        if (c.boxWidth > 0) {
            EXPECT_EQ(layout.getSize(), Size(c.boxWidth, c.boxHeight));
        }
    }
}

// Only spaces at the end of a line are left out: "ab   " measures 20 and, centred in 100, starts
// at 40, while "a b " keeps its inner space and measures 10 + 5 + 10 = 25.
TEST_F(TextLayoutTest, TrailingSpacesNeitherWidenNorShiftALine) {
    struct Case {
        const char* text;
        TextHAlignment h;
        float boxWidth;
        float width, firstX;
    } cases[] = {
        {"ab   ", TextHAlignment::CENTER, 100, 20, 40},    {"ab   ", TextHAlignment::RIGHT, 100, 20, 80},
        {"ab \nabcd  ", TextHAlignment::RIGHT, 0, 20, 20}, {"a b ", TextHAlignment::LEFT, 0, 25, 0},
        {"   ", TextHAlignment::CENTER, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = layOut(c.text, c.boxWidth, 0, c.h);
        ASSERT_FALSE(layout.getLineWidths().empty());
        EXPECT_EQ(layout.getLineWidths()[0], c.width);
        // A text of spaces alone still makes a line of width 0 but places no glyph, so there is no
        // first pen to compare.
        if (!layout.getGlyphs().empty()) {
            EXPECT_EQ(layout.getGlyphs()[0].pen.x, c.firstX);
        }
    }
}

// A text far larger than what a window shows is laid out only as far as the window reaches: the lines
// and glyphs it keeps are exactly the first ones of the whole layout, and a text that fits loses nothing.
TEST_F(TextLayoutTest, OnlyWhatTheVisibleLimitReachesIsLaidOut) {
    std::string longLine;
    for (int i = 0; i < 50000; ++i)
        longLine += "あいう";
    std::string manyLines;
    for (int i = 0; i < 30000; ++i)
        manyLines += "ab\n";
    const struct {
        const char* name;
        const std::string& text;
        float wrapWidth;
        bool fits;
    } cases[] = {
        {"one unwrapped line of 150 000 characters", longLine, 0, false},
        {"the same line wrapped", longLine, 100, false},
        {"thirty thousand short lines", manyLines, 0, false},
        {"a text inside the limit", "ab\nあいう", 0, true},
    };
    const Size limit(200, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout::Options options;
        options.wrapWidth = c.wrapWidth;
        TextLayout whole = TextLayout::layOut(c.text, *font, options);
        options.visibleLimit = limit;
        TextLayout shown = TextLayout::layOut(c.text, *font, options);

        // Lines reach one line past the height, glyphs one character past the width.
        EXPECT_LE(float(shown.getLineCount() - 1) * 20, limit.height);
        for (float width : shown.getLineWidths())
            EXPECT_LE(width, limit.width + 20 + (c.wrapWidth > 0 ? c.wrapWidth : 0));
        ASSERT_LE(shown.getGlyphs().size(), whole.getGlyphs().size());
        EXPECT_EQ(shown.getGlyphs().size() == whole.getGlyphs().size(), c.fits);
        for (size_t i = 0; i < shown.getGlyphs().size(); ++i) {
            ASSERT_EQ(shown.getGlyphs()[i].codepoint, whole.getGlyphs()[i].codepoint) << i;
            ASSERT_EQ(shown.getGlyphs()[i].pen.x, whole.getGlyphs()[i].pen.x) << i;
        }
        if (c.fits) {
            EXPECT_EQ(linesOf(shown), linesOf(whole));
        }
    }
}

TEST(TextLayoutUtf8Test, EncodesBackEveryLengthOfSequence) {
    // One, two, three and four bytes: a letter, an accent, kana, and a character beyond the first plane.
    for (const std::string text : {"a", "\xC3\xA9", "\xE3\x81\x82\xE3\x80\x82", "\xF0\x9F\x8E\xA4", ""})
        EXPECT_EQ(TextLayout::encodeUtf8(TextLayout::decodeUtf8(text)), text);
}

// A broken sequence gives a single U+FFFD however many of its bytes were read, and a byte that
// can't belong to it is kept: after E3 81 the z still comes out as itself. C0 AF would be a slash
// spelled in two bytes, ED A0 80 is U+D800, and F4 90 80 80 is U+110000, one past the last code
// point.
TEST(TextLayoutUtf8Test, DecodesAndReplacesBrokenSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"ascii", "ab", U"ab"},
        {"two three four bytes", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"éあ😀"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"cut sequence", "\xE3\x81z", U"\uFFFDz"},
        {"cut at the end", "a\xE3", U"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLayout::decodeUtf8(c.bytes), c.text);
    }
}

// The same rules with the real Japanese font: whatever the width, no line starts with a closing mark,
// none ends with an opening bracket, and nothing is lost or reordered.
TEST(TextLayoutKinsokuTest, RealFontLinesNeverStartWithClosingMarks) {
    // The path is absolute, so the font has to be installed on the machine that runs the tests;
    // without it the test stops at the check below.
    FontFace* face = FontFace::get("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 20);
    ASSERT_NE(face, nullptr);
    const char* texts[] = {
        "今日はいい天気ですね。明日も晴れるでしょう、きっと。",
        "「ありがとう」と彼女は言った。「また来てね！」",
        "アイドルたちがステージで歌っています。ファンは大喜び！",
        "燃料を集めて、世界線を動かそう。ボーナスは１０倍！？",
        "ちょっと待って……本当に？　ええ、本当よ。",
        "レベル25になりました。新しいステージ『未来へ』が解放されました。",
    };
    for (const char* text : texts) {
        std::u32string original = TextLayout::decodeUtf8(text);
        for (float width = 60; width <= 220; width += 20) {
            SCOPED_TRACE(testing::Message() << text << " at " << width);
            TextLayout::Options options;
            options.wrapWidth = width;
            TextLayout layout = TextLayout::layOut(text, *face, options);
            // Without at least one break, the checks on line starts and ends would have nothing to
            // test.
            ASSERT_GE(layout.getLineCount(), 2);
            std::u32string joined;
            for (int i = 0; i < layout.getLineCount(); ++i) {
                const std::u32string& line = layout.getLines()[size_t(i)];
                ASSERT_FALSE(line.empty());
                // The first line's start and the last line's end are set by the text and not by a
                // break, so the rules don't apply to them.
                if (i > 0) {
                    EXPECT_FALSE(TextLayout::isForbiddenAtLineStart(line.front())) << toUtf8(line);
                }
                if (i + 1 < layout.getLineCount()) {
                    EXPECT_FALSE(TextLayout::isForbiddenAtLineEnd(line.back())) << toUtf8(line);
                }
                // The small allowance absorbs float rounding in the summed advances.
                EXPECT_LE(layout.getLineWidths()[size_t(i)], width + 0.01f) << toUtf8(line);
                joined += line;
            }
            // Joining gives the text back only because none of these texts holds an ASCII space or
            // a newline, which a break would drop; the ideographic space has to survive.
            EXPECT_EQ(joined, original);
        }
    }
    AutoreleasePool::getInstance().clear();
}

} // namespace
