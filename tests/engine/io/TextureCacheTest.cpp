#include "engine/io/TextureCache.h"

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "support/LogCapture.h"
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

} // namespace
