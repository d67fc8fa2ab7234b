/*
 * Checks the fonts in the real resources folder by loading them through the engine's own font,
 * texture and label code. The fixture points the file lookup at that folder and empties the caches
 * before and after each test, so nothing loaded under another root is mixed in. Bitmap fonts are
 * checked from the inside out: first the glyph table, then the pixels on the pages, then the
 * height of a finished label. The last test compares the system font with a bitmap font, because
 * both must cover the same characters.
 */
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Made canonical so that the ".." parts are gone, since the system font test compares a resolved
// path with this one.
const fs::path resourcesFolder =
    fs::weakly_canonical(fs::path(ORVANTA_TEST_FIXTURES) / ".." / ".." / "resources");

// Each bitmap font with texts the game shows in it (numbers and names are filled in at run time).
const struct PackagedBitmapFont {
    const char* path;
    // UTF-8 text. The tests decode it and add it to printable ASCII, so a character newly shown in
    // the game is only covered once it is listed here.
    const char* texts;
} bitmapFonts[] = {
    {"app_fonts/tm_font.fnt", "ENDING NO.12 現在の選択 燃料120消費 α=5 消費燃料 40 2015年 (現在) "
                              "3/12頁 ※初めての選択 「終わり」を選択 ？？？？？ 111 : 11 名前…"},
    {"app_fonts/material_font.fnt", "0123456789"},
    {"app_fonts/product_font.fnt", "α10〜 300〜"},
    {"app_fonts/arial_bold_font.fnt", "+120 Power UP"},
};

// The 95 characters from the space (0x20) to the tilde (0x7E); 0x7F is a control character and
// stays out.
std::u32string printableAscii() {
    std::u32string chars;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        chars.push_back(c);
    return chars;
}

// The fonts the game ships, read from the real resources folder through the engine's own loaders.
class PackagedFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(resourcesFolder)) << resourcesFolder;
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(resourcesFolder.string());
        // The caches are emptied after the root changes, so a font or picture loaded earlier
        // cannot answer for the packaged one.
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::removeCachedConfigurations();
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override {
        // Undoes SetUp: both caches go before the old root returns, so later tests do not meet the
        // packaged files in them.
        BMFontConfiguration::removeCachedConfigurations();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
        AutoreleasePool::getInstance().clear();
    }

    std::string previousRoot;
    testing_support::LogCapture log;
};

TEST_F(PackagedFontsTest, BitmapFontsParseAndHaveEveryCharacterTheyShow) {
    for (const PackagedBitmapFont& font : bitmapFonts) {
        SCOPED_TRACE(font.path);
        std::string error;
        BMFontConfiguration* configuration = BMFontConfiguration::createWithFile(font.path, &error);
        // Stops the test here, with the parser's own message, because all later checks read
        // through this pointer.
        ASSERT_NE(configuration, nullptr) << error;
        ASSERT_FALSE(configuration->getPageFiles().empty());

        // Every glyph's ink lies inside its line, or labels would overlap the lines around them.
        const int lineHeight = configuration->getCommonLineHeight();
        const std::u32string wanted = printableAscii() + TextLayout::decodeUtf8(font.texts);
        for (char32_t c : wanted) {
            const BMFontConfiguration::Char* glyph = configuration->getChar(c);
            ASSERT_NE(glyph, nullptr) << "U+" << std::hex << unsigned(c);
            EXPECT_GT(glyph->xAdvance, 0) << "U+" << std::hex << unsigned(c);
            // The ASCII space and the full-width space have no ink to measure, but the checks
            // above still ask for an entry and a positive advance.
            if (c == U' ' || c == U'　')
                continue;
            EXPECT_GT(glyph->width * glyph->height, 0) << "U+" << std::hex << unsigned(c);
            EXPECT_GE(glyph->yOffset, 0) << "U+" << std::hex << unsigned(c);
            // The bottom edge may touch the end of the line but not pass it: with a line height of
            // 32, an offset of 4 allows a glyph up to 28 high.
            EXPECT_LE(glyph->yOffset + glyph->height, lineHeight) << "U+" << std::hex << unsigned(c);
        }
    }
}

TEST_F(PackagedFontsTest, BitmapGlyphsAreWhiteCoverageWithClearSpaceAroundThem) {
    for (const PackagedBitmapFont& font : bitmapFonts) {
        SCOPED_TRACE(font.path);
        BMFontConfiguration* configuration = BMFontConfiguration::getCached(font.path);
        ASSERT_NE(configuration, nullptr);
        // Pointers into textures owned elsewhere, in the order of the page files, because a
        // glyph's page number is used as the index.
        std::vector<const Image*> pages;
        for (const std::string& file : configuration->getPageFiles()) {
            Texture2D* texture = TextureCache::getInstance()->addImage(file);
            ASSERT_NE(texture, nullptr) << file;
            // Glyph positions are in the pixels of the declared page size, so a picture of another
            // size would make each of them point at the wrong place.
            EXPECT_EQ(texture->getPixelsWide(), configuration->getScaleW()) << file;
            EXPECT_EQ(texture->getPixelsHigh(), configuration->getScaleH()) << file;
            pages.push_back(&texture->getImage());
        }

        // Tinting multiplies the colour, so anything but white would show; a neighbour's ink in the ring
        // around a glyph would be drawn as part of it.
        size_t inkless = 0;
        for (char32_t c : printableAscii() + TextLayout::decodeUtf8(font.texts)) {
            const BMFontConfiguration::Char* glyph = configuration->getChar(c);
            ASSERT_NE(glyph, nullptr);
            // Characters without ink, such as spaces, have no box to look at.
            if (glyph->width == 0)
                continue;
            const Image& page = *pages[size_t(glyph->page)];
            // Checked before the pixels are read: a box reaching over the page's edge would
            // otherwise be cut short by the bounds test below and go unnoticed.
            ASSERT_LE(glyph->x + glyph->width, page.width);
            ASSERT_LE(glyph->y + glyph->height, page.height);
            int strongest = 0;
            bool coloured = false;
            bool ringInked = false;
            // Both loops go one pixel beyond the box on each side. A glyph at x 10 with width 5 is
            // scanned from 9 to 15, where 9 and 15 belong to the ring.
            for (int y = glyph->y - 1; y <= glyph->y + glyph->height; ++y) {
                for (int x = glyph->x - 1; x <= glyph->x + glyph->width; ++x) {
                    // A glyph at the page's edge has no ring on that side.
                    if (x < 0 || y < 0 || x >= page.width || y >= page.height)
                        continue;
                    const uint8_t* pixel = &page.rgba[(size_t(y) * size_t(page.width) + size_t(x)) * 4];
                    bool ring = x < glyph->x || y < glyph->y || x == glyph->x + glyph->width ||
                                y == glyph->y + glyph->height;
                    if (ring) {
                        ringInked = ringInked || pixel[3] != 0;
                        continue;
                    }
                    strongest = std::max(strongest, int(pixel[3]));
                    // Colour counts only where alpha is above zero, as a fully clear pixel adds
                    // nothing whatever its colour.
                    coloured = coloured ||
                               (pixel[3] != 0 && (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255));
                }
            }
            EXPECT_FALSE(coloured) << "U+" << std::hex << unsigned(c);
            EXPECT_FALSE(ringInked) << "U+" << std::hex << unsigned(c);
            // Adds 1 when even the strongest pixel stays below 192 of 255. A character that occurs
            // several times in the texts is counted each time.
            inkless += strongest < 192;
        }
        // A thin stroke ("_") may never reach full coverage; letters, digits and kana do.
        EXPECT_LE(inkless, 2u);
    }
    // Covers all the fonts together: loading and reading them must not log a single line.
    EXPECT_TRUE(log.getLines().empty()) << (log.getLines().empty() ? "" : log.getLines().front());
}

TEST_F(PackagedFontsTest, BitmapLineIsAboutSixteenDesignUnitsAtSizeOne) {
    // The game scales a bitmap label by screen scale × size × (content scale factor × 0.5); the
    // height of a line then comes out the same on every screen.
    for (float contentScaleFactor : {1.0f, 2.0f, 3.375f}) {
        testing_support::Harness harness;
        Director* director = Director::getInstance();
        director->setContentScaleFactor(contentScaleFactor);
        const float screenScale = director->getVisibleSize().width / 320;
        for (const PackagedBitmapFont& font : bitmapFonts) {
            SCOPED_TRACE(std::string(font.path) + " at factor " + std::to_string(contentScaleFactor));
            Label* label = Label::createWithBMFont(font.path, "Ag", TextHAlignment::LEFT);
            ASSERT_NE(label, nullptr);
            // At factor 2 the last bracket is 1, at factor 1 it is 0.5 and at 3.375 it is 1.6875.
            // The pages' pixels are thus shown at the same design size, and dividing the height by
            // the screen scale below leaves about 16.
            label->setScale(screenScale * 1.0f * (contentScaleFactor * 0.5f));
            harness.getScene()->addChild(label);
            float height = testing_support::Harness::getWorldBoundingBox(label).size.height / screenScale;
            EXPECT_GE(height, 14.0f);
            EXPECT_LE(height, 18.0f);
        }
    }
}

TEST_F(PackagedFontsTest, SystemLabelsUseThePackagedJapaneseFont) {
    const std::string path = FontFace::resolveSystemFontPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::weakly_canonical(path).parent_path(), resourcesFolder / "fonts");

    FontFace* face = FontFace::get(path, 20);
    ASSERT_NE(face, nullptr);
    for (char32_t c : printableAscii() + U"ライブ開始！、世界線、燃料円「」。ー～…　")
        EXPECT_TRUE(face->hasGlyph(c)) << "U+" << std::hex << unsigned(c);
    // Both are cut to the characters the game shows, so a text draws alike in either kind of label.
    BMFontConfiguration* bitmap = BMFontConfiguration::getCached(bitmapFonts[0].path);
    ASSERT_NE(bitmap, nullptr);
    std::vector<unsigned> inOneOnly;
    // Goes through the code points up to 0xFFFF and collects a character that either font has and
    // the other lacks, so an extra glyph fails just as a missing one does.
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if (face->hasGlyph(c) != (bitmap->getChar(c) != nullptr))
            inOneOnly.push_back(unsigned(c));
    EXPECT_TRUE(inOneOnly.empty()) << inOneOnly.size() << " differ, the first U+" << std::hex
                                   << (inOneOnly.empty() ? 0 : inOneOnly[0]);
    // Japanese is set on a full-width grid against narrower Latin.
    EXPECT_NEAR(face->getAdvance(U'燃'), 20, 0.01);
    EXPECT_LT(face->getAdvance(U'i'), 10);
}

} // namespace
