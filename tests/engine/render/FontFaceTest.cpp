/*
 * Checks FontFace against real font files on disk, from metrics at fractional sizes to glyph
 * pixels in the atlas texture. The fixture stops a test when the Gothic font is absent, captures
 * log lines for the tests that count them, and drains the autorelease pool afterwards. Faces are
 * obtained through FontFace::get as plain pointers and are compared by address where sharing
 * matters. The last test swaps the resource root to steer which font is chosen as the system font.
 */
#include "engine/render/FontFace.h"

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* const ipaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFaceTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so a missing font shows up as
    // the install hint instead of as failures on null faces.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ipaGothic)) << "scripts/install-deps installs fonts-ipafont-gothic";
    }
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    testing_support::LogCapture log;
};

TEST_F(FontFaceTest, MetricsScaleInProportionToTheSize) {
    FontFace* reference = FontFace::get(ipaGothic, 10);
    ASSERT_NE(reference, nullptr);
    const char32_t samples[] = {U'A', U'i', U'W', U'1', U'あ', U'漢', U'。'};
    for (float size : {11.0f, 13.5f, 16.0f, 23.25f, 40.0f}) {
        SCOPED_TRACE(size);
        FontFace* face = FontFace::get(ipaGothic, size);
        ASSERT_NE(face, nullptr);
        // At 13.5 the ratio is 1.35, so a kana that advances 10 at the reference size must advance
        // 13.5, not a rounded 13 or 14.
        float ratio = size / 10;
        // Hinting would snap these to whole pixels and break the proportion at small sizes.
        EXPECT_NEAR(face->getLineHeight(), reference->getLineHeight() * ratio, 1e-3);
        EXPECT_NEAR(face->getAscender(), reference->getAscender() * ratio, 1e-3);
        EXPECT_NEAR(face->getDescender(), reference->getDescender() * ratio, 1e-3);
        for (char32_t c : samples)
            EXPECT_NEAR(face->getAdvance(c), reference->getAdvance(c) * ratio, 2e-3) << unsigned(c);
    }
}

TEST_F(FontFaceTest, JapaneseIsFullWidthAndLatinNarrower) {
    FontFace* face = FontFace::get(ipaGothic, 20);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->getAdvance(U'あ'), 20, 1e-3);
    EXPECT_NEAR(face->getAdvance(U'。'), 20, 1e-3);
    EXPECT_LT(face->getAdvance(U'i'), 15);
    EXPECT_GT(face->getAdvance(U'i'), 2);
    EXPECT_GT(face->getAscender(), 10);
    // The descender is signed and lies below the baseline, so ascender minus descender is the full
    // extent that a line has to hold.
    EXPECT_LT(face->getDescender(), 0);
    EXPECT_GE(face->getLineHeight(), face->getAscender() - face->getDescender() - 1e-3);
    EXPECT_TRUE(face->hasGlyph(U'あ'));
    // U+10FFFD is a private-use code point, for which this font has no glyph.
    EXPECT_FALSE(face->hasGlyph(char32_t(0x10FFFD)));
}

TEST_F(FontFaceTest, FacesAreSharedPerFileAndSize) {
    FontFace* face = FontFace::get(ipaGothic, 18);
    // These compare addresses, not metrics: the same path and size must give the same object, and
    // a change in either must give another.
    EXPECT_EQ(FontFace::get(ipaGothic, 18), face);
    EXPECT_NE(FontFace::get(ipaGothic, 19), face);
    EXPECT_NE(FontFace::get(dejaVu, 18), face);
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(FontFaceTest, AFileThatIsNotAFontGivesNullAndOneLogLine) {
    // This source file stands in for a file that exists but cannot be parsed as a font.
    const std::string notAFont = std::string(ORVANTA_TEST_FIXTURES) + "/../engine/render/FontFaceTest.cpp";
    EXPECT_EQ(FontFace::get(notAFont, 12), nullptr);
    EXPECT_EQ(FontFace::get(notAFont, 12), nullptr);
    EXPECT_EQ(FontFace::get("/nonexistent/font.ttf", 12), nullptr);
    // Three failed calls leave two lines, because the repeated request for the same path is
    // silent.
    EXPECT_EQ(log.getLines().size(), 2u);
}

TEST_F(FontFaceTest, RasterisesWhiteGlyphsWithCoverageIntoItsAtlas) {
    FontFace* face = FontFace::get(ipaGothic, 24);
    ASSERT_NE(face, nullptr);
    const GlyphAtlas::Glyph& glyph = face->getAtlasGlyph(U'あ');
    ASSERT_GT(glyph.width, 10);
    ASSERT_GT(glyph.height, 10);
    EXPECT_LE(glyph.width, 26);
    EXPECT_LE(glyph.top, face->getAscender() + 1);
    EXPECT_GT(glyph.top, 10);
    EXPECT_EQ(&face->getAtlasGlyph(U'あ'), &glyph);

    const Image& image = face->getAtlasTexture()->getImage();
    int solid = 0;
    int clear = 0;
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
            const uint8_t* pixel = &image.rgba[(size_t(y) * image.width + x) * 4];
            // The AND is 255 only when all three bytes are 255, so even fully transparent pixels
            // must be white.
            ASSERT_EQ(pixel[0] & pixel[1] & pixel[2], 255);
            solid += pixel[3] > 200;
            clear += pixel[3] == 0;
        }
    }
    // Both counts are needed: a blank box would have no solid pixels, and a filled one no clear
    // pixels.
    EXPECT_GT(solid, 20);
    EXPECT_GT(clear, 20);
    // A space has an advance but nothing to draw.
    EXPECT_EQ(face->getAtlasGlyph(U' ').width, 0);
    EXPECT_GT(face->getAdvance(U' '), 0);
}

TEST_F(FontFaceTest, SystemFontPrefersAFontPackagedInTheResources) {
    testing_support::TemporaryFolder temporaryFolder("orvanta-fontface");
    fs::path root = temporaryFolder.getPath();
    fs::create_directories(root / "fonts");
    std::string previousRoot = FileUtils::getInstance()->getResourceRoot();

    FileUtils::getInstance()->setResourceRoot(root.string());
    EXPECT_EQ(FontFace::resolveSystemFontPath(), ipaGothic);
    // Drops whatever the first choice logged, so that the count below covers only the switch to
    // the packaged font.
    log.clear();

    fs::copy_file(dejaVu, root / "fonts" / "Packaged.TTF");
    // This name sorts before the packaged font but has another extension, so picking simply the
    // first file in the folder would fail the test.
    std::ofstream(root / "fonts" / "aaa.fnt") << "not a font";
    FileUtils::getInstance()->setResourceRoot(root.string() + "/");
    std::string packaged = FontFace::resolveSystemFontPath();
    EXPECT_EQ(fs::path(packaged), root / "fonts" / "Packaged.TTF");
    EXPECT_EQ(FontFace::resolveSystemFontPath(), packaged);
    ASSERT_EQ(log.getLines().size(), 1u) << "one line per change of choice";
    EXPECT_NE(log.getLines()[0].find("Packaged.TTF"), std::string::npos) << log.getLines()[0];

    FileUtils::getInstance()->setResourceRoot(previousRoot);
}

} // namespace
