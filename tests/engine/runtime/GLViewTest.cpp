/*
 * Checks the arithmetic that fits a 320 x 480 design area over frames of other shapes, and the
 * conversion between frame pixels and design points. A view is created with a frame size, must
 * then be given its design resolution and policy, and is only after that asked for results.
 */
#include "engine/runtime/GLView.h"

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class GLViewTest : public testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

struct NoBorderCase {
    Size frame;
    Size visibleSize;
    Vec2 visibleOrigin;
};

} // namespace

TEST_F(GLViewTest, NoBorderFitCoversTheFrameAndCentresTheVisibleArea) {
    // The larger of the two ratios wins, and the overflow is split evenly. For 1080 x 1920 they
    // are 3.375 and 4, so 1080 / 4 = 270 points stay visible and (320 - 270) / 2 = 25 are cut on
    // the left.
    const NoBorderCase cases[] = {
        {{1080, 1920}, {270, 480}, {25, 0}},
        {{320, 480}, {320, 480}, {0, 0}},
        {{720, 1280}, {270, 480}, {25, 0}},
        {{768, 1024}, {320, 426.6667f}, {0, 26.6667f}},
        {{1536, 2048}, {320, 426.6667f}, {0, 26.6667f}},
    };
    for (const NoBorderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        GLView* view = GLView::createWithFrameSize("test", c.frame);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
        EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(view->getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
    }
}

TEST_F(GLViewTest, PixelsMapToDesignPointsWithTheOriginTopLeft) {
    GLView* view = GLView::createWithFrameSize("test", {1080, 1920});
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
    // Scale 4: the top-left pixel is the visible origin's top, the bottom-right the far corner.
    Vec2 topLeft = view->convertPixelToPoint({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 25);
    EXPECT_FLOAT_EQ(topLeft.y, 480);
    Vec2 bottomRight = view->convertPixelToPoint({1080, 1920});
    EXPECT_FLOAT_EQ(bottomRight.x, 295);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    // The inverse mapping: (160 - 25) * 4 = 540 and (480 - 240) * 4 = 960, the middle of the
    // frame.
    Vec2 back = view->convertPointToPixel({160, 240});
    EXPECT_FLOAT_EQ(back.x, 540);
    EXPECT_FLOAT_EQ(back.y, 960);
}
