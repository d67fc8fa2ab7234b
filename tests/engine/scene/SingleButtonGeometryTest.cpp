#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Harness;

namespace {

// The game's single-button menu: one item at the menu's origin, the menu sized like the picture,
// anchored at its centre and honouring that anchor.
struct SingleButton {
    Menu* menu;
    Node* picture;
    int presses = 0;
};

// Builds the button and places its menu in the harness's scene by the given anchor and position.
void addSingleButton(Harness& harness, SingleButton& button, const Size& size, const Vec2& anchor,
                     const Vec2& position, float scale = 1) {
    DrawNode* picture = DrawNode::create();
    picture->setContentSize(size);
    DrawNode* pressed = DrawNode::create();
    pressed->setContentSize(size);
    auto* item = MenuItemSprite::create(picture, pressed, [&button](Ref*) { ++button.presses; });
    button.menu = Menu::createWithItem(item);
    button.menu->setContentSize(size);
    button.menu->setAnchorPoint(anchor);
    button.menu->setScale(scale);
    button.menu->setPosition(position);
    harness.getScene()->addChild(button.menu);
    button.picture = picture;
}

void expectRect(const Rect& actual, float minX, float maxX, float minY, float maxY) {
    EXPECT_NEAR(actual.getMinX(), minX, 1e-3);
    EXPECT_NEAR(actual.getMaxX(), maxX, 1e-3);
    EXPECT_NEAR(actual.getMinY(), minY, 1e-3);
    EXPECT_NEAR(actual.getMaxY(), maxY, 1e-3);
}

} // namespace

TEST(SingleButtonGeometry, CentredAtAPointThePictureEndsThere) {
    Harness harness({320, 480});
    SingleButton button;
    addSingleButton(harness, button, {100, 40}, {0.5f, 0.5f}, {200, 100});

    // The point handed to the menu is the picture's top-right corner.
    expectRect(Harness::getWorldBoundingBox(button.picture), 100, 200, 60, 100);

    harness.tap({150, 80});
    EXPECT_EQ(button.presses, 1);
    harness.tap({210, 90});
    EXPECT_EQ(button.presses, 1);
}

TEST(SingleButtonGeometry, PlacedByItsTopLeftThePictureCentresOneHeightBelow) {
    Harness harness({320, 480});
    SingleButton button;
    addSingleButton(harness, button, {100, 40}, {0, 1}, {120, 300});

    Rect box = Harness::getWorldBoundingBox(button.picture);
    EXPECT_NEAR(box.getMidX(), 120, 1e-3);
    EXPECT_NEAR(box.getMidY(), 300 - 40, 1e-3);
}

TEST(SingleButtonGeometry, ScaledMenuScalesThePictureAroundTheMenuAnchor) {
    Harness harness({320, 480});
    SingleButton button;
    addSingleButton(harness, button, {50, 20}, {0.5f, 0.5f}, {200, 100}, 2);

    // Scaled to 100 × 40 it lands exactly like the unscaled 100 × 40 button.
    expectRect(Harness::getWorldBoundingBox(button.picture), 100, 200, 60, 100);
}

TEST(SingleButtonGeometry, APixelTouchOnAPhoneFrameLandsThroughTheNoBorderMapping) {
    // 1080 × 1920 shows the design at scale 4 from x 25: design (150, 80) is pixel (500, 1600).
    Harness harness({1080, 1920});
    SingleButton button;
    addSingleButton(harness, button, {100, 40}, {0.5f, 0.5f}, {200, 100});

    harness.tapPixel({500, 1600});
    EXPECT_EQ(button.presses, 1);
    // Pixel (900, 1600) is design (250, 80), right of the picture.
    harness.tapPixel({900, 1600});
    EXPECT_EQ(button.presses, 1);
}
