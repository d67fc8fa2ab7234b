/*
 * Exercises the shared TextureCache against real PNG files in a temporary resource folder: a path
 * is decoded once, later requests get the same texture, and a failure is remembered until
 * removeAllTextures. The fixture swaps the process-wide resource root and empties the cache around
 * each test. Clearing the AutoreleasePool stands for the end of a frame, after which only the
 * cache and explicit holders keep a texture alive. Large pictures are compared with what
 * PngCodec::decodeWithLibpng makes of the same bytes.
 */
#include "engine/io/TextureCache.h"

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Images");
        writePicture("Images/a.png", 6, 3);
        writePicture("Images/b.png", 2, 2);
        // The PNG signature is right and the rest is not, so the failure comes from decoding and
        // not from finding the file. The temporary stream is closed at the end of the statement,
        // before anything reads the file.
        std::ofstream(root / "Images" / "bad.png", std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        // The cache outlives each test, so textures and remembered failures under the same
        // relative names would otherwise leak in from an earlier one.
        TextureCache::getInstance()->removeAllTextures();
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }
    // Fills each channel of each pixel with 200: a 6 by 3 picture takes 6 * 3 * 4 = 72 bytes. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void writePicture(const std::string& name, int width, int height) {
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(size_t(width) * height * 4, 200);
        ASSERT_TRUE(PngCodec::writeFile(image, (root / name).string()));
    }

    // Members are built in the order they are declared, and root is taken from temporaryFolder, so
    // the folder has to come first.
    testing_support::TemporaryFolder temporaryFolder{"orvanta-texcache"};
    fs::path root = temporaryFolder.getPath();
    std::string previousRoot;
    testing_support::LogCapture log;
};

TEST_F(TextureCacheTest, SamePathGivesTheSameDecodedTexture) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage("Images/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 6);
    EXPECT_EQ(first->getPixelsHigh(), 3);
    EXPECT_EQ(first->getImage().rgba[0], 200);
    // The cache's reference survives the frame's pool.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(cache->addImage("Images/a.png"), first);
    EXPECT_EQ(cache->getTextureForKey("Images/a.png"), first);
    EXPECT_NE(cache->addImage("Images/b.png"), first);
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(TextureCacheTest, UnloadablePicturesGiveNullAndLogOnceHoweverOftenAsked) {
    const char* names[] = {"Images/missing.png", "Images/bad.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        log.clear();
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
        // Five requests leave a single line because the first failure is remembered. The log is
        // cleared per name, so each picture is counted on its own.
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find(name), std::string::npos) << log.getLines()[0];
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(name), nullptr);
    }
}

TEST_F(TextureCacheTest, GetTextureForKeyNeverLoads) {
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("Images/a.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomeoneHolds) {
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held(cache->addImage("Images/a.png"));
    cache->addImage("Images/b.png");
    // Drops the pool's references first. Without this, b.png would still count as in use when
    // removeUnusedTextures runs.
    AutoreleasePool::getInstance().clear();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("Images/a.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("Images/b.png"), nullptr);
    // One reference belongs to the cache and one to held.
    EXPECT_EQ(held->getReferenceCount(), 2u);
}

TEST_F(TextureCacheTest, RemoveAllForgetsFailuresSoAFixedFileLoads) {
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("Images/late.png"), nullptr);
    writePicture("Images/late.png", 4, 4);
    // The file exists by now, yet the remembered failure still answers; only removeAllTextures
    // makes the cache look at the disk again.
    EXPECT_EQ(cache->addImage("Images/late.png"), nullptr);
    cache->removeAllTextures();
    Texture2D* texture = cache->addImage("Images/late.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

// A picture large enough to be finished on a worker, with its pixel data as given.
std::vector<uint8_t> largePicture(const std::vector<uint8_t>& stream) {
    testing_support::PngBytes png;
    png.add("IHDR", testing_support::PngBytes::header(300, 260, 8, 6));
    png.add("IDAT", stream).add("IEND", {});
    return png.getBytes();
}

TEST_F(TextureCacheTest, PicturesFinishedAsideLoadAndFailExactlyAsLibpngDecidesAtOnce) {
    // Rows that use every filter type, so the worker has real unfiltering to do.
    const size_t rowBytes = 300 * 4;
    // Each byte mixes its position with its row number and wraps at 256, so neighbouring pixels
    // and rows differ and a wrongly undone filter changes the result.
    std::vector<uint8_t> samples(rowBytes * 260);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7 + i / rowBytes * 3);
    std::vector<uint8_t> rows = testing_support::PngBytes::filterRows(samples, rowBytes, 4, {1, 2, 3, 4, 0});
    std::vector<uint8_t> goodStream = testing_support::PngBytes::storedZlib(rows);
    std::vector<uint8_t> badAdler = goodStream;
    // A zlib stream ends with its Adler-32 checksum, so this spoils the checksum and leaves the
    // pixel data as it was.
    badAdler.back() ^= 1;
    // Here the stream is well formed but ends 40 bytes early, inside the last row of pixels.
    std::vector<uint8_t> shortRows(rows.begin(), rows.end() - 40);
    std::vector<uint8_t> palettePicture;
    Image source{400, 300, PixelBytes(400 * 300 * 4, 0)};
    // Five opaque greys, 0, 50, 100, 150 and 200, repeat from pixel to pixel, few enough for an
    // 8-bit palette.
    for (size_t i = 0; i < source.rgba.size(); ++i)
        source.rgba[i] = uint8_t(i % 4 == 3 ? 255 : (i / 4) % 5 * 50);
    ASSERT_TRUE(PngCodec::encode(source, palettePicture, {PngCodec::Format::Palette, 8, false}));

    const struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"Images/large.png", largePicture(goodStream)},
        {"Images/large_palette.png", palettePicture},
        {"Images/large_bad_stream_checksum.png", largePicture(badAdler)},
        {"Images/large_short_rows.png", largePicture(testing_support::PngBytes::storedZlib(shortRows))},
        {"Images/large_cut.png", std::vector<uint8_t>(palettePicture.begin(), palettePicture.end() - 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        Image reference;
        std::string error;
        // The direct decode is the yardstick: whether a case should load, its size, its pixels and
        // its error text are taken from here and not written into the table.
        bool loads = PngCodec::decodeWithLibpng(c.bytes.data(), c.bytes.size(), reference, &error);
        log.clear();
        Texture2D* texture = TextureCache::getInstance()->addImage(c.name);
        // The answer and the log line come before addImage returns, as when every step ran here.
        ASSERT_EQ(texture != nullptr, loads);
        if (!loads) {
            ASSERT_EQ(log.getLines().size(), 1u);
            EXPECT_EQ(log.getLines()[0], "TextureCache: cannot load \"" + std::string(c.name) +
                                             "\": not a usable picture (" + error + ")");
            continue;
        }
        EXPECT_EQ(texture->getPixelsWide(), reference.width);
        EXPECT_EQ(texture->getPixelsHigh(), reference.height);
        EXPECT_EQ(texture->getImage().rgba, reference.rgba);
        EXPECT_TRUE(log.getLines().empty());
    }
}

TEST_F(TextureCacheTest, APictureDroppedBeforeItsPixelsAreUsedLeavesNothingBehind) {
    Image source{320, 320, PixelBytes(320 * 320 * 4, 77)};
    ASSERT_TRUE(PngCodec::writeFile(source, (root / "Images" / "big.png").string()));
    // Each round drops the texture without touching its pixels. The load after the loop then has
    // to deliver the right pixels, unaffected by the three abandoned ones.
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(TextureCache::getInstance()->addImage("Images/big.png"), nullptr);
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance()->removeAllTextures();
    }
    Texture2D* texture = TextureCache::getInstance()->addImage("Images/big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getImage().rgba, source.rgba);
}

} // namespace
