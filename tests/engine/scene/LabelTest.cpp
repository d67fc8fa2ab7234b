/*
 * Checks label layout and drawing for both text sources: a system font, measured against the
 * metrics of the same font face, and a small bitmap font written to disk with metrics that can be
 * added up by hand. Size, line count and glyph rectangles are read straight from the label, with
 * no frame in between; quads, texture coordinates and colours are read from the director's draw
 * list after a step. The caches and the resource root are reached through static calls and not
 * owned by the fixture, so it clears or restores them around each test.
 */
#include "engine/scene/Label.h"

#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A bitmap font with round numbers: "1" and "2" on a 32 × 16 page, a space, and a kerning pair "12".
const char* const digitsFont =
    "info face=\"Digits\" size=12\n"
    "common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"digits_0.png\"\n"
    "char id=49 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n"
    "char id=50 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=11 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
    "kerning first=49 second=50 amount=-1\n";

// A running headless scene; the resources folder holds the bitmap font and no TrueType font, so system
// labels use the Japanese system font.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "fonts");
        std::ofstream(root / "fonts" / "digits.fnt") << digitsFont;
        // Parses as a font but names a page picture that is never written, so loading gets past
        // the .fnt and fails at its page.
        std::ofstream(root / "fonts" / "nopage.fnt")
            << "common lineHeight=16 base=13 pages=1\npage id=0 file=\"gone.png\"\n";
        Image page;
        page.width = 32;
        page.height = 16;
        // Four bytes per pixel, all 255: an opaque white page. The tests look at which part of the
        // page is used, not at what it shows.
        page.rgba.assign(32 * 16 * 4, 255);
        ASSERT_TRUE(PngCodec::writeFile(page, (root / "fonts" / "digits_0.png").string()));
        // Read before the root is replaced, because TearDown puts this value back.
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        // The tests use the same relative names, such as fonts/digits_0.png, as cache keys.
        // Emptying both caches makes this test load its own folder's files instead of entries left
        // under those keys.
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::removeCachedConfigurations();
        face = FontFace::get(FontFace::resolveSystemFontPath(), 20);
        ASSERT_NE(face, nullptr);
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override {
        // The harness goes while the temporary folder and the caches are still there. Left to
        // member destruction it would go last, because it is declared first.
        harness.reset();
        BMFontConfiguration::removeCachedConfigurations();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }
    // The quads of the next frame, with the label added to the scene if it is not there yet.
    std::vector<DrawCommand> drawnQuads(Label* label) {
        // Lets a test call this again for the same label, since a node that has a parent is not
        // added twice.
        if (!label->getParent())
            harness->getScene()->addChild(label);
        harness->step();
        std::vector<DrawCommand> quads;
        for (const DrawCommand& command : Director::getInstance()->getDrawList().getCommands()) {
            // Other kinds of command in the frame are skipped, so for a scene holding one label
            // the result has one entry per drawn glyph, in drawing order.
            if (command.kind == DrawCommand::Kind::TexturedQuad)
                quads.push_back(command);
        }
        return quads;
    }

    // Declaration order matters here: members are initialised from top to bottom, and root reads
    // its path from temporaryFolder, so the folder has to come first.
    std::unique_ptr<testing_support::Harness> harness = std::make_unique<testing_support::Harness>();
    testing_support::TemporaryFolder temporaryFolder{"orvanta-label"};
    fs::path root = temporaryFolder.getPath();
    std::string previousRoot;
    FontFace* face = nullptr; // the system font at 20 pixels, for reference metrics
    testing_support::LogCapture log;
};

// The expected width is three glyphs of 20 points, 60 in all. The height is compared with the
// reference face because it depends on the font file that was found.
TEST_F(LabelTest, SystemFontSizeComesFromTheGlyphMetrics) {
    Label* label = Label::createWithSystemFont("あいう", "Arial", 20);
    // Japanese glyphs are one em wide; one line is one line height tall.
    EXPECT_NEAR(label->getContentSize().width, 60, 1e-3);
    EXPECT_NEAR(label->getContentSize().height, face->getLineHeight(), 1e-3);
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Every font name maps to the same font.
    EXPECT_EQ(Label::createWithSystemFont("あいう", "Helvetica-Bold", 20)->getContentSize(),
              label->getContentSize());

    // Setting the string lays the text out again at once; the new size is read without a frame
    // being stepped.
    label->setString("ab\ncd");
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_NEAR(label->getContentSize().height, 2 * face->getLineHeight(), 1e-3);
    // Empty text has no lines at all, not one empty line, so its height is 0 as well.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getLineCount(), 0);
}

// In each pair the shorter text is the beginning of the longer one, so the extra width can come
// only from the added characters. The margin of one point keeps a rounding difference from passing
// as growth.
TEST_F(LabelTest, LongerTextIsWider) {
    const struct {
        const char* shorter;
        const char* longer;
    } cases[] = {{"Hi", "Hi there"}, {"1", "100"}, {"あ", "ああ"}, {"iii", "iiii"}, {"Level", "Level 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longer);
        float shorter = Label::createWithSystemFont(c.shorter, "Arial", 16)->getContentSize().width;
        float longer = Label::createWithSystemFont(c.longer, "Arial", 16)->getContentSize().width;
        EXPECT_GT(shorter, 0);
        EXPECT_GT(longer, shorter + 1);
    }
}

TEST_F(LabelTest, MetricsGrowInProportionToTheFontSize) {
    Label* label = Label::createWithSystemFont("Score 123 スコア", "Arial", 15);
    // A copy taken at size 15, before the same label is resized. Doubling to 30 has to double both
    // dimensions, whatever the font's own metrics are.
    Size small = label->getContentSize();
    label->setSystemFontSize(30);
    EXPECT_EQ(label->getSystemFontSize(), 30);
    EXPECT_NEAR(label->getContentSize().width, small.width * 2, 0.01);
    EXPECT_NEAR(label->getContentSize().height, small.height * 2, 0.01);
}

TEST_F(LabelTest, DenseScreensRasteriseMorePixelsForTheSamePoints) {
    Label* plain = Label::createWithSystemFont("あいうabc", "Arial", 20);
    Size points = plain->getContentSize();
    std::vector<DrawCommand> plainQuads = drawnQuads(plain);
    ASSERT_FALSE(plainQuads.empty());
    // Taken out so that the next frame holds the dense label alone and the two quad counts can be
    // compared. Its size and quads were copied before this.
    plain->removeFromParent();

    // Set before the second label is created, so that its glyphs are rasterised for two pixels per
    // point. The layout is in points and has to stay the same.
    Director::getInstance()->setContentScaleFactor(2);
    Label* dense = Label::createWithSystemFont("あいうabc", "Arial", 20);
    EXPECT_NEAR(dense->getContentSize().width, points.width, 1e-3);
    EXPECT_NEAR(dense->getContentSize().height, points.height, 1e-3);
    std::vector<DrawCommand> denseQuads = drawnQuads(dense);
    ASSERT_EQ(denseQuads.size(), plainQuads.size());
    // The first glyph covers about the same points but twice the texture pixels.
    auto pixelsPerPoint = [](const DrawCommand& quad) {
        // Corner 0 is the bottom left and corner 3 the top left. Positions grow upwards while
        // texture rows grow downwards, so the two subtractions run in opposite directions and both
        // come out positive.
        float heightInPoints = quad.quad[3].position.y - quad.quad[0].position.y;
        float heightInPixels = (quad.quad[0].uv.y - quad.quad[3].uv.y) * float(quad.texture->getPixelsHigh());
        return heightInPixels / heightInPoints;
    };
    EXPECT_NEAR(pixelsPerPoint(plainQuads[0]), 1, 1e-3);
    EXPECT_NEAR(pixelsPerPoint(denseQuads[0]), 2, 1e-3);
}

// Wraps inside a box five Japanese characters wide; a line starts wherever a glyph sits left of the one
// before it, and no line may start with a closing mark.
TEST_F(LabelTest, WrappedJapaneseBreaksIntoLinesWithoutClosingMarksFirst) {
    const char* texts[] = {
        "今日はいい天気。明日も晴れ。",   "ありがとう、またね。",           "「スコア」が上がった！",
        "あいうえ。かきくけ、さしすせ」", "ステージクリア！　次へ進もう。",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A width of 100 holds five glyphs of 20. The height of 0 leaves the box open downwards,
        // so the content height follows the number of lines.
        Label* label = Label::createWithSystemFont(text, "Arial", 20, Size(100, 0));
        std::u32string characters = TextLayout::decodeUtf8(text);
        std::vector<Rect> glyphs = label->getGlyphRects();
        // Every character here draws something except the ideographic space.
        std::u32string drawn;
        for (char32_t c : characters) {
            if (c != U'　')
                drawn.push_back(c);
        }
        // The loop below uses one index for both lists. Without this match a rectangle would be
        // paired with the wrong character.
        ASSERT_EQ(glyphs.size(), drawn.size());
        int lines = 1;
        // Starts at the second glyph because each one is compared with its predecessor. The first
        // line has no such step to the left, which is why the count begins at 1.
        for (size_t i = 1; i < glyphs.size(); ++i) {
            if (glyphs[i].getMinX() < glyphs[i - 1].getMinX()) {
                ++lines;
                EXPECT_FALSE(TextLayout::isForbiddenAtLineStart(drawn[i])) << "glyph " << i;
            }
            // One point of tolerance, as a glyph's outline need not end exactly at its advance.
            EXPECT_LE(glyphs[i].getMaxX(), 100 + 1);
        }
        EXPECT_GE(label->getLineCount(), 2);
        EXPECT_EQ(lines, label->getLineCount());
        // With a wrapping width given, the label reports that width even when its longest line is
        // shorter.
        EXPECT_EQ(label->getContentSize().width, 100);
        EXPECT_NEAR(label->getContentSize().height, float(lines) * face->getLineHeight(), 1e-3);
    }
}

TEST_F(LabelTest, AlignmentShiftsGlyphsInsideTheBox) {
    const float lineHeight = face->getLineHeight();
    // The text is 2 × 20 = 40 wide in a box of 200, which leaves 160 free: centring moves it by
    // 80, right alignment by 160. Vertically 100 minus one line height is free, and moving down is
    // negative because y grows upwards.
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float dx, dy;
    } cases[] = {
        {TextHAlignment::CENTER, TextVAlignment::TOP, 80, 0},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, 160, 0},
        {TextHAlignment::LEFT, TextVAlignment::CENTER, 0, -(100 - lineHeight) / 2},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 160, -(100 - lineHeight)},
    };
    Label* label = Label::createWithSystemFont("あい", "Arial", 20, Size(200, 100));
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
    // Taken before any alignment is set. The zero offsets in the table rest on new labels being
    // aligned left and top.
    const Rect reference = label->getGlyphRects().at(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v));
        // Both alignments are set in every case, so nothing carries over from the case before.
        label->setHorizontalAlignment(c.h);
        label->setVerticalAlignment(c.v);
        Rect moved = label->getGlyphRects().at(0);
        EXPECT_NEAR(moved.origin.x - reference.origin.x, c.dx, 1e-3);
        EXPECT_NEAR(moved.origin.y - reference.origin.y, c.dy, 1e-3);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
    }
}

TEST_F(LabelTest, DrawsOneTintedQuadPerGlyphAroundItsAnchor) {
    Label* label = Label::createWithSystemFont("Aあ 1", "Arial", 20);
    label->setPosition(160, 240);
    label->setColor(Color3B{255, 0, 0});
    label->setOpacity(100);
    std::vector<DrawCommand> quads = drawnQuads(label);
    // Four characters but three quads, because the space draws nothing. This also puts "あ" at
    // index 1, which the pixel check below depends on.
    ASSERT_EQ(quads.size(), 3u);
    const Size size = label->getContentSize();
    for (const DrawCommand& quad : quads) {
        EXPECT_EQ(quad.texture, face->getAtlasTexture());
        for (const Vertex& vertex : quad.quad) {
            // The colour supplies red, green and blue, the opacity supplies alpha, and all four
            // corners carry the same value.
            EXPECT_EQ(vertex.color, (Color4B{255, 0, 0, 100}));
            EXPECT_GE(vertex.uv.x, 0);
            EXPECT_LE(vertex.uv.x, 1);
            EXPECT_GE(vertex.uv.y, 0);
            EXPECT_LE(vertex.uv.y, 1);
            // The anchor (0.5, 0.5) centres the text on its position; glyphs may overhang a little.
            EXPECT_NEAR(vertex.position.x, 160, size.width / 2 + 2);
            EXPECT_NEAR(vertex.position.y, 240, size.height / 2 + 2);
        }
    }
    // The glyph's texture pixels are the rasterised "あ": white with coverage.
    const DrawCommand& hiragana = quads[1];
    const Image& atlas = hiragana.texture->getImage();
    int covered = 0;
    // Walks the glyph's part of the atlas one texel at a time, from its top edge (corner 3) down
    // to its bottom edge (corner 0).
    for (float v = hiragana.quad[3].uv.y; v < hiragana.quad[0].uv.y; v += 1.0f / float(atlas.height)) {
        for (float u = hiragana.quad[0].uv.x; u < hiragana.quad[1].uv.x; u += 1.0f / float(atlas.width)) {
            size_t x = size_t(u * float(atlas.width));
            size_t y = size_t(v * float(atlas.height));
            // Four bytes per texel, the last being alpha. A texel counts when it is more than
            // about half covered.
            covered += atlas.rgba[(y * size_t(atlas.width) + x) * 4 + 3] > 128;
        }
    }
    // A low bar on purpose: it tells a drawn glyph from an empty area without tying the test to
    // one font's exact shape.
    EXPECT_GT(covered, 30);
}

TEST_F(LabelTest, BitmapFontSizeComesFromAdvancesAndLineHeight) {
    // "12" is 10 - 1 + 11 = 20 wide with its kerning, while "21" has no pair and gives 21. In "1
    // 2" the space stands between the digits, so there is no kerning: 10 + 4 + 11 = 25. "11 22"
    // would need 46, so at a limit of 25 it breaks into 20 and 22. The space at the break adds
    // nothing, and the width is that of the widest line, not the limit.
    const struct {
        const char* text;
        float maxLineWidth;
        Size size;
        int lines;
    } cases[] = {
        {"1", 0, {10, 16}, 1},   {"12", 0, {10 - 1 + 11, 16}, 1}, {"21", 0, {21, 16}, 1},
        {"1 2", 0, {25, 16}, 1}, {"1\n22", 0, {22, 32}, 2},       {"11 22", 25, {22, 32}, 2},
        {"", 0, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label =
            Label::createWithBMFont("fonts/digits.fnt", c.text, TextHAlignment::LEFT, c.maxLineWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isBitmapFont());
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->getLineCount(), c.lines);
    }
    // Loading a font that is complete must not write to the log, in any of the cases.
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(LabelTest, BitmapFontGlyphsComeFromThePagePicture) {
    Label* label = Label::createWithBMFont("fonts/digits.fnt", "12", TextHAlignment::LEFT);
    ASSERT_NE(label, nullptr);
    // "1": pen 0 on the baseline 3 above the bottom, moved by its offsets (1 right, 2 down from the top).
    std::vector<Rect> rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 2u);
    // The bottom edge is the line height less the offset and the glyph height: 16 - 2 - 12 = 2.
    EXPECT_EQ(rects[0], Rect(1, 2, 8, 12));
    // The pen stands at 10 after "1" and kerning pulls it back to 9; the offset of "2" is 0.
    EXPECT_EQ(rects[1], Rect(9, 2, 8, 12));
    // With the anchor at the corner and the position left alone, drawn positions equal the glyph
    // rectangles.
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(Color3B{1, 2, 3});
    std::vector<DrawCommand> quads = drawnQuads(label);
    ASSERT_EQ(quads.size(), 2u);
    // The page name in the .fnt is relative to the font's own folder, so the key gains the
    // "fonts/" part.
    EXPECT_EQ(quads[0].texture, TextureCache::getInstance()->getTextureForKey("fonts/digits_0.png"));
    // "2" starts at pixel 10 of 32 and is 8 wide and 12 high, so its bottom left corner is (10,
    // 12) and its top right corner (18, 0), each divided by the page size.
    EXPECT_EQ(quads[1].quad[0].uv, Vec2(10.0f / 32, 12.0f / 16));
    EXPECT_EQ(quads[1].quad[2].uv, Vec2(18.0f / 32, 0));
    EXPECT_EQ(quads[1].quad[0].position, Vec2(9, 2));
    EXPECT_EQ(quads[0].quad[0].color, (Color4B{1, 2, 3, 255}));
}

TEST_F(LabelTest, BitmapFontAlignsLinesAgainstTheWidest) {
    Label* label = Label::createWithBMFont("fonts/digits.fnt", "1\n22", TextHAlignment::RIGHT);
    ASSERT_NE(label, nullptr);
    std::vector<Rect> rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 3u);
    // The widest line is 22; "1" (10 wide) moves 12 right, its glyph 1 more by its offset.
    EXPECT_EQ(rects[0].origin.x, 13);
    // Half of the 12 free points plus the glyph's offset of 1 gives 7.
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(label->getGlyphRects()[0].origin.x, 7);
}

TEST_F(LabelTest, BitmapFontThatCannotLoadGivesNullWithALogLine) {
    // The first file does not exist; the second is readable but its page is missing. Both have to
    // end in the same way.
    const char* paths[] = {"fonts/none.fnt", "fonts/nopage.fnt"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Makes sure the last line checked below was caused by this path and not by the one
        // before.
        log.clear();
        EXPECT_EQ(Label::createWithBMFont(path, "1"), nullptr);
        ASSERT_FALSE(log.getLines().empty());
        // The last line must name the .fnt that was asked for; a message about the missing page
        // alone is not enough.
        EXPECT_NE(log.getLines().back().find(path), std::string::npos) << log.getLines().back();
    }
}

} // namespace
