/*
 * Checks how GlyphAtlas packs coverage blocks into one white RGBA texture, grows it and copes with
 * blocks that cannot fit. Each test glyph gets a pixel pattern derived from its key, which is
 * computed again later and compared with the texture at the recorded position. A glyph that was
 * moved, overwritten or copied with the wrong row length therefore shows as a mismatch.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/base/Ref.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// A coverage block whose every pixel says which glyph and where, so a moved or overwritten glyph shows.
std::vector<uint8_t> makeCoverage(uint32_t key, int width, int height) {
    std::vector<uint8_t> coverage(size_t(width) * height);
    // Values run from 1 to 254 and are never 0, so a zero alpha in the texture means that no glyph
    // covers that pixel. For key 7 the first pixel is 1 + 217 = 218 and the next 225; the seventh
    // wraps round to 6.
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = uint8_t(1 + (key * 31 + i * 7) % 254);
    return coverage;
}

// The pattern is rebuilt from the recorded width and height, so a glyph stored with another size
// fails too. A failed ASSERT returns from this helper only, and the calling test goes on.
void expectGlyphPixels(const Texture2D& texture, const GlyphAtlas::Glyph& glyph, uint32_t key) {
    std::vector<uint8_t> coverage = makeCoverage(key, glyph.width, glyph.height);
    const Image& image = texture.getImage();
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            const uint8_t* pixel = &image.rgba[(size_t(glyph.y + row) * image.width + glyph.x + column) * 4];
            ASSERT_EQ(pixel[0], 255);
            ASSERT_EQ(pixel[1], 255);
            ASSERT_EQ(pixel[2], 255);
            ASSERT_EQ(pixel[3], coverage[size_t(row) * glyph.width + column]) << "glyph " << key;
        }
    }
}

TEST_F(GlyphAtlasTest, StoresWhiteGlyphsWithCoverageAsAlphaAndLeavesTheRestTransparent) {
    GlyphAtlas atlas(32, 32);
    std::vector<uint8_t> coverage = makeCoverage(7, 5, 4);
    const GlyphAtlas::Glyph& glyph = atlas.insert(7, 5, 4, coverage.data(), 5, 1.5f, 9);
    EXPECT_EQ(glyph.left, 1.5f);
    EXPECT_EQ(glyph.top, 9);
    expectGlyphPixels(*atlas.getTexture(), glyph, 7);
    const Image& image = atlas.getTexture()->getImage();
    int covered = 0;
    // Starts at byte 3 and steps by 4 to visit just the alpha bytes. As the pattern holds no zero,
    // exactly 20 of them may be set, and a stray pixel outside the glyph would raise the count.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        covered += image.rgba[i] != 0;
    EXPECT_EQ(covered, 5 * 4);
    EXPECT_EQ(atlas.find(7), &glyph);
    EXPECT_EQ(atlas.find(8), nullptr);
}

TEST_F(GlyphAtlasTest, GrowingKeepsTheTextureAndEveryGlyphWhereItWas) {
    GlyphAtlas atlas(16, 128);
    Texture2D* texture = atlas.getTexture();
    unsigned version = texture->getVersion();
    // Keeps the addresses that insert returned while later insertions grow the atlas, so glyph
    // records must not move in memory.
    std::vector<const GlyphAtlas::Glyph*> placed;
    for (uint32_t key = 0; key < 60; ++key) {
        // Widths run from 3 to 7 and heights from 4 to 6, 1500 pixels over the 60 glyphs. That
        // cannot fit in the initial 16 × 16 = 256, so growth is certain.
        int width = 3 + int(key % 5);
        int height = 4 + int(key % 3);
        std::vector<uint8_t> coverage = makeCoverage(key, width, height);
        placed.push_back(&atlas.insert(key, width, height, coverage.data(), width, 0, 0));
    }
    EXPECT_EQ(atlas.getTexture(), texture);
    EXPECT_GT(texture->getPixelsWide() * texture->getPixelsHigh(), 16 * 16);
    // The texture object stays the same while its pixels change, and the version is what tells the
    // two states apart.
    EXPECT_GT(texture->getVersion(), version);
    for (uint32_t key = 0; key < placed.size(); ++key) {
        const GlyphAtlas::Glyph& a = *placed[key];
        ASSERT_GT(a.width, 0);
        EXPECT_LE(a.x + a.width, texture->getPixelsWide());
        EXPECT_LE(a.y + a.height, texture->getPixelsHigh());
        expectGlyphPixels(*texture, a, key);
        for (uint32_t other = key + 1; other < placed.size(); ++other) {
            const GlyphAtlas::Glyph& b = *placed[other];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis; touching edges are allowed.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << key << " overlaps " << other;
        }
    }
}

TEST_F(GlyphAtlasTest, AGlyphTooLargeForTheLimitStaysBlankAndIsReportedOnce) {
    testing_support::LogCapture log;
    GlyphAtlas atlas(16, 32);
    std::vector<uint8_t> big = makeCoverage(1, 40, 40);
    const GlyphAtlas::Glyph& first = atlas.insert(1, 40, 40, big.data(), 40, 2, 30);
    atlas.insert(2, 40, 40, big.data(), 40, 2, 30);
    // A side of 40 exceeds the limit of 32. The glyph is still recorded, with width 0 but its left
    // offset kept, and the second oversized key adds no log line.
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(log.getLines().size(), 1u);
    EXPECT_EQ(atlas.getTexture()->getPixelsWide(), 32);
    // Smaller glyphs still fit in what room there is.
    std::vector<uint8_t> small = makeCoverage(3, 4, 4);
    EXPECT_EQ(atlas.insert(3, 4, 4, small.data(), 4, 0, 0).width, 4);
}

} // namespace
