/*
 * Drives a texture whose size is known at once while its pixels arrive later through a
 * std::future. The tests keep the promise side, so they decide when or whether the picture comes,
 * then touch the texture through getImage or updateRegion, which collect the result. A picture
 * that fails to arrive or does not match leaves the pixels empty but the declared size intact.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Ref.h"
#include "support/LogCapture.h"

#include <future>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class Texture2DTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
    testing_support::LogCapture log;
};

TEST_F(Texture2DTest, PendingPixelsAreWaitedForOnFirstUse) {
    std::promise<Image> promise;
    Texture2D* texture = Texture2D::createWithPendingImage(2, 1, promise.get_future());
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    promise.set_value(Image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
    // A region written before anyone read the pixels lands on the arrived picture.
    const uint8_t red[4] = {255, 0, 0, 255};
    unsigned version = texture->getVersion();
    texture->updateRegion(1, 0, 1, 1, red);
    EXPECT_EQ(texture->getImage().rgba, (std::vector<uint8_t>{1, 2, 3, 4, 255, 0, 0, 255}));
    // Collecting the arrived picture and writing the region together raise the version by one.
    EXPECT_EQ(texture->getVersion(), version + 1);
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(Texture2DTest, PixelsThatNeverComeOrDoNotFitLeaveTheTextureEmptyWithOneLine) {
    struct Case {
        const char* name;
        bool arrives;
        Image arrived;
        const char* said;
    } cases[] = {
        {"never", false, {}, "never came"},
        {"wrong size", true, Image{3, 1, std::vector<uint8_t>(12, 9)}, "came at 3 x 1"},
        {"too few bytes", true, Image{2, 2, std::vector<uint8_t>(5, 9)}, "came at 2 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::promise<Image> promise;
        Texture2D* texture = Texture2D::createWithPendingImage(2, 2, promise.get_future());
        // Assigning a fresh promise abandons the old shared state, so the future becomes ready
        // with a broken_promise error. Without it the promise would still be alive here and
        // getImage would block.
        if (c.arrives)
            promise.set_value(c.arrived);
        else
            promise = std::promise<Image>();
        EXPECT_TRUE(texture->getImage().rgba.empty());
        const uint8_t pixel[4] = {1, 1, 1, 1};
        texture->updateRegion(0, 0, 1, 1, pixel);
        EXPECT_TRUE(texture->getImage().rgba.empty());
        EXPECT_EQ(texture->getPixelsWide(), 2);
        // Three uses follow the failure, yet it is reported once.
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find(c.said), std::string::npos) << log.getLines()[0];
    }
}

} // namespace
