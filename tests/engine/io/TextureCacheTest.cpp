#include "engine/io/TextureCache.h"

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <webp/encode.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Images");
        writePicture("Images/a.png", 6, 3);
        writePicture("Images/b.png", 2, 2);
        std::ofstream(root / "Images" / "bad.png", std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        TextureCache::getInstance()->removeAllTextures();
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }
    void writePicture(const std::string& name, int width, int height) {
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(size_t(width) * height * 4, 200);
        ASSERT_TRUE(PngCodec::writeFile(image, (root / name).string()));
    }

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
    AutoreleasePool::getInstance().clear();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("Images/a.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("Images/b.png"), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 2u);
}

TEST_F(TextureCacheTest, RemoveAllForgetsFailuresSoAFixedFileLoads) {
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("Images/late.png"), nullptr);
    writePicture("Images/late.png", 4, 4);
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
    std::vector<uint8_t> samples(rowBytes * 260);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7 + i / rowBytes * 3);
    std::vector<uint8_t> rows = testing_support::PngBytes::filterRows(samples, rowBytes, 4, {1, 2, 3, 4, 0});
    std::vector<uint8_t> goodStream = testing_support::PngBytes::storedZlib(rows);
    std::vector<uint8_t> badAdler = goodStream;
    badAdler.back() ^= 1;
    std::vector<uint8_t> shortRows(rows.begin(), rows.end() - 40);
    std::vector<uint8_t> palettePicture;
    Image source{400, 300, PixelBytes(400 * 300 * 4, 0)};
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
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(TextureCache::getInstance()->addImage("Images/big.png"), nullptr);
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance()->removeAllTextures();
    }
    Texture2D* texture = TextureCache::getInstance()->addImage("Images/big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getImage().rgba, source.rgba);
}

// Pixels with every alpha and colours that change from pixel to pixel, so a lossless codec has
// something to keep and a lossy one something to lose.
Image varied(int width, int height) {
    Image image{width, height, PixelBytes(size_t(width) * height * 4)};
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] =
            uint8_t(i % 4 == 3 ? i / 4 : (i / 4 % size_t(width)) * 3 + i % 4 * 40 + i / 4 / width);
    return image;
}

std::vector<uint8_t> webpBytes(const Image& image, float quality) {
    uint8_t* output = nullptr;
    const int stride = image.width * 4;
    size_t size =
        quality < 0 ? WebPEncodeLosslessRGBA(image.rgba.data(), image.width, image.height, stride, &output)
                    : WebPEncodeRGBA(image.rgba.data(), image.width, image.height, stride, quality, &output);
    std::vector<uint8_t> bytes(output, output + size);
    WebPFree(output);
    return bytes;
}

TEST_F(TextureCacheTest, WebpBytesUnderAPictureNameLoadByTheirContent) {
    const Image small = varied(40, 30), large = varied(300, 260);
    const std::vector<uint8_t> lossless = webpBytes(small, -1), lossy = webpBytes(large, 90);
    const struct Case {
        const char* name;
        const Image& source;
        std::vector<uint8_t> bytes;
        double meanColourDifference;
    } cases[] = {
        {"Images/lossless.png", small, lossless, 0},
        {"Images/lossy.png", large, lossy, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        std::ofstream(root / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        Texture2D* texture = TextureCache::getInstance()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.source.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.source.height);
        const PixelBytes& pixels = texture->getImage().rgba;
        ASSERT_EQ(pixels.size(), c.source.rgba.size());
        // Both keep the alpha exactly; lossy only moves the colours of visible pixels, a little.
        double colourDifference = 0;
        size_t visible = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            ASSERT_EQ(pixels[i + 3], c.source.rgba[i + 3]) << "pixel " << i / 4;
            if (c.source.rgba[i + 3] == 0)
                continue;
            ++visible;
            for (size_t channel = 0; channel < 3; ++channel)
                colourDifference += std::abs(int(pixels[i + channel]) - int(c.source.rgba[i + channel]));
        }
        ASSERT_GT(visible, 0u);
        EXPECT_LE(colourDifference / double(visible * 3), c.meanColourDifference);
        // The pixels let go after upload come back from the same file.
        texture->releasePixels();
        EXPECT_EQ(texture->getImage().rgba, pixels);
    }
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(TextureCacheTest, DamagedWebpIsRefusedOrDroppedWithItsReason) {
    const std::vector<uint8_t> good = webpBytes(varied(64, 64), 90);
    const std::string notWebp = "RIFF\x10\0\0\0WEBPVP8 garbage";
    std::ofstream(root / "Images" / "header.png", std::ios::binary) << notWebp;
    std::ofstream(root / "Images" / "cut.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size() / 2));

    EXPECT_EQ(TextureCache::getInstance()->addImage("Images/header.png"), nullptr);
    ASSERT_EQ(log.getLines().size(), 1u);
    EXPECT_NE(log.getLines()[0].find("Images/header.png\": not a usable picture"), std::string::npos)
        << log.getLines()[0];

    // Its header is whole, so the size is known at once; the missing rest shows when it is drawn.
    log.clear();
    Texture2D* cut = TextureCache::getInstance()->addImage("Images/cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getPixelsWide(), 64);
    EXPECT_TRUE(cut->getImage().rgba.empty());
    ASSERT_FALSE(log.getLines().empty());
    EXPECT_NE(log.getLines()[0].find("file is truncated"), std::string::npos) << log.getLines()[0];
}

} // namespace
