/*
 * Checks textures whose pixels arrive later through a future: that the first use waits for them,
 * what runs before that wait, and what is left when they never arrive or don't match the announced
 * size. Each test holds the promise and settles it on its own thread, so a wait begun too early
 * would hang the test.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Ref.h"
#include "support/LogCapture.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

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
    // The size must be readable without waiting, since the promise is fulfilled only further down
    // on this same thread.
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    promise.set_value(Image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
    // A region written before anyone read the pixels lands on the arrived picture.
    const uint8_t red[4] = {255, 0, 0, 255};
    unsigned version = texture->getVersion();
    texture->updateRegion(1, 0, 1, 1, red);
    EXPECT_EQ(texture->getImage().rgba, (PixelBytes{1, 2, 3, 4, 255, 0, 0, 255}));
    // Only the region write counts as a change; the arrival of the pixels adds no step of its own.
    EXPECT_EQ(texture->getVersion(), version + 1);
    EXPECT_TRUE(log.getLines().empty());
}

// The texture cache hands in a hurry that finishes the picture's unstarted parts on the caller's
// thread: it must run before the wait, or a picture queued behind others would wait for them.
TEST_F(Texture2DTest, AHurryRunsBeforeTheWaitAndMayMakeThePixelsItself) {
    std::promise<Image> promise;
    std::thread::id hurriedOn;
    int hurries = 0;
    Texture2D* texture = Texture2D::createWithPendingImage(1, 1, promise.get_future(), [&] {
        hurriedOn = std::this_thread::get_id();
        // Setting the value a second time would throw, so only the first call does it.
        if (++hurries == 1)
            promise.set_value(Image{1, 1, {9, 8, 7, 6}});
    });
    EXPECT_EQ(hurries, 0);
    EXPECT_EQ(texture->getImage().rgba, (PixelBytes{9, 8, 7, 6}));
    EXPECT_EQ(texture->getImage().rgba, (PixelBytes{9, 8, 7, 6}));
    EXPECT_EQ(hurries, 1);
    EXPECT_EQ(hurriedOn, std::this_thread::get_id());
}

TEST_F(Texture2DTest, PixelsThatNeverComeOrDoNotFitLeaveTheTextureEmptyWithOneLine) {
    struct Case {
        const char* name;
        bool arrives;
        Image arrived;
        const char* said;
    } cases[] = {
        {"never", false, {}, "never came"},
        {"wrong size", true, Image{3, 1, PixelBytes(12, 9)}, "came at 3 x 1"},
        {"too few bytes", true, Image{2, 2, PixelBytes(5, 9)}, "came at 2 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::promise<Image> promise;
        Texture2D* texture = Texture2D::createWithPendingImage(2, 2, promise.get_future());
        // Assigning a new promise abandons the old one unfulfilled, which makes its future ready
        // with a broken_promise error instead of leaving the reader blocked.
        if (c.arrives)
            promise.set_value(c.arrived);
        else
            promise = std::promise<Image>();
        EXPECT_TRUE(texture->getImage().rgba.empty());
        const uint8_t pixel[4] = {1, 1, 1, 1};
        texture->updateRegion(0, 0, 1, 1, pixel);
        EXPECT_TRUE(texture->getImage().rgba.empty());
        EXPECT_EQ(texture->getPixelsWide(), 2);
        // Two reads and a write went before, yet the failure is reported once.
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find(c.said), std::string::npos) << log.getLines()[0];
    }
}

} // namespace
