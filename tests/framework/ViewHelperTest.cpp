/*
 * Lays out ViewHelper's buttons, sprites, fills and labels on screens of several sizes and checks
 * where they land and how they look. The geometry tests open a FrameworkSandbox for a frame size,
 * add the node to its scene, then compare its world box with a figure in points or tap around it.
 * The sandbox has to come before the layout calls, because getScale() follows the frame it was
 * given. Positions and sizes go in as design units, 320 to the screen's width, and come out
 * multiplied by that scale.
 */
#include "framework/ViewHelper.h"

#include "FrameworkSandbox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using testing_support::Harness;

// Scaled coordinates are float products, so boxes are compared within a thousandth of a point
// rather than exactly.
constexpr float tolerance = 1e-3f;

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), tolerance);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), tolerance);
    EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), tolerance);
    EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), tolerance);
}

// Where a single-button menu's picture lands, for the placements, sizes and screen widths the views use:
// the point given to setCenter is the picture's top-right corner; with setOrigin the picture is centred
// one picture-height below the point.
TEST(ViewHelperSingleButtonTest, ThePictureLandsWhereTheLayoutsExpect) {
    // The stand-in pictures are 40 × 20 pixels, so 40 × 20 points unscaled.
    const struct {
        const char* name;
        Size frame;
        // The scale expected for the frame. At 0.84375 the 320 design units of a full width come
        // to 270 points.
        float scale;
        // True places the menu with setCenter, false with setOrigin.
        bool centered;
        Vec2 place;
        // In design units. A zero size keeps the picture's natural 40 × 20 points, which the
        // screen scale does not shrink: in the last case only the corner is scaled, and the full
        // 40 and 20 are taken off it.
        Size size;
        // For the point (200, 100) and a 100 × 40 picture, setCenter gives x from 200 - 100 = 100
        // and y from 100 - 40 = 60. With setOrigin x starts at 200 - 50 = 150, the middle is at y
        // 100 - 40 = 60, and the bottom is at 60 - 20 = 40.
        Rect picture; // in points
    } cases[] = {
        {"centre, 100 x 40", {320, 480}, 1, true, {200, 100}, {100, 40}, {100, 60, 100, 40}},
        {"centre, 115 wide at the right edge",
         {320, 480},
         1,
         true,
         {320, 100},
         {115, 40},
         {205, 60, 115, 40}},
        {"origin, 100 x 40", {320, 480}, 1, false, {200, 100}, {100, 40}, {150, 40, 100, 40}},
        {"centre, natural size", {320, 480}, 1, true, {200, 100}, {0, 0}, {160, 80, 40, 20}},
        {"centre, 100 x 40, narrow screen",
         {1080, 1920},
         0.84375f,
         true,
         {200, 100},
         {100, 40},
         {100 * 0.84375f, 60 * 0.84375f, 100 * 0.84375f, 40 * 0.84375f}},
        {"origin, 80 x 43, narrow screen",
         {1080, 1920},
         0.84375f,
         false,
         {205, 185},
         {80, 43},
         {165 * 0.84375f, 120.5f * 0.84375f, 80 * 0.84375f, 43 * 0.84375f}},
        {"centre, natural size, narrow screen",
         {1080, 1920},
         0.84375f,
         true,
         {200, 100},
         {0, 0},
         {200 * 0.84375f - 40, 100 * 0.84375f - 20, 40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkSandbox sandbox(c.frame);
        // Stops the test at once on a wrong scale, since the expected boxes below are worked out
        // from it.
        ASSERT_FLOAT_EQ(ViewHelper::getScale(), c.scale);
        int presses = 0;
        engine::Menu* menu = ViewHelper::createImageButtonAsSingle(
            ImageFiles::BUTTON_OK, [&](engine::Ref*) { ++presses; }, c.size);
        if (c.centered)
            ViewHelper::setCenter(menu, c.place.x, c.place.y);
        else
            ViewHelper::setOrigin(menu, c.place.x, c.place.y, false);
        sandbox.harness.getScene()->addChild(menu);

        auto* item = static_cast<engine::MenuItemSprite*>(menu->getChildren().front());
        expectRectNear(Harness::getWorldBoundingBox(item->getNormalImage()), c.picture);

        // Pressable exactly over the picture.
        sandbox.harness.tap(Vec2(c.picture.getMidX(), c.picture.getMidY()));
        EXPECT_EQ(presses, 1);
        // Two points past the right edge and two below the bottom edge: the count must stay at 1,
        // so the touch area may not be larger than the picture on those sides.
        sandbox.harness.tap(Vec2(c.picture.getMaxX() + 2, c.picture.getMidY()));
        sandbox.harness.tap(Vec2(c.picture.getMidX(), c.picture.getMinY() - 2));
        EXPECT_EQ(presses, 1);
    }
}

TEST(ViewHelperSingleButtonTest, AButtonWhosePictureIsMissingIsStillPressableWhereThePictureWouldBe) {
    FrameworkSandbox sandbox({320, 480}, false);
    int presses = 0;
    // The handler adds the item's tag instead of 1, so a total of 7 proves both a single press and
    // that the tag reached the item.
    engine::Menu* menu = ViewHelper::createImageButtonAsSingleWithTag(
        ImageFiles::BUTTON_OK,
        [&](engine::Ref* item) { presses += static_cast<engine::Node*>(item)->getTag(); }, 7, Size(100, 40));
    ViewHelper::setCenter(menu, 200, 100);
    sandbox.harness.getScene()->addChild(menu);

    // With the top-right corner at (200, 100), the 100 × 40 button covers x 100 to 200 and y 60 to
    // 100. This tap hits its middle, and the one at x 205 falls just outside.
    sandbox.harness.tap(Vec2(150, 80));
    EXPECT_EQ(presses, 7);
    sandbox.harness.tap(Vec2(205, 80));
    EXPECT_EQ(presses, 7);
    EXPECT_TRUE(sandbox.hasLogLineContaining("button_ok.png"));
}

TEST(ViewHelperSingleButtonTest, ChangingTheImageKeepsThePressedPictureGrey) {
    FrameworkSandbox sandbox;
    sandbox.writePicture("Images/other.png", 10, 10);
    engine::Menu* menu = ViewHelper::createImageButtonAsSingle(ImageFiles::BUTTON_OK, {}, Size(80, 43));
    // The new picture has to reach both the normal and the pressed sprite, while the grey tint of
    // the pressed one survives the swap.
    ViewHelper::changeSingleMenuButtonImage(menu, "Images/other.png");

    auto* item = static_cast<engine::MenuItemSprite*>(menu->getChildren().front());
    auto* normal = static_cast<engine::Sprite*>(item->getNormalImage());
    auto* pressed = static_cast<engine::Sprite*>(item->getSelectedImage());
    engine::Texture2D* other = engine::TextureCache::getInstance()->getTextureForKey("Images/other.png");
    // Without this check, two sprites that had lost their textures would equal a null lookup and
    // the test would pass.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(normal->getTexture(), other);
    EXPECT_EQ(pressed->getTexture(), other);
    EXPECT_EQ(pressed->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(normal->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST(ViewHelperLayoutTest, PlacementAndSizeFollowTheScreenScale) {
    FrameworkSandbox sandbox({1080, 1920});
    const float s = 0.84375f;
    engine::Sprite* sprite =
        ViewHelper::createSimpleSprite(ImageFiles::SIMPLE_WHITE_POLY, Size(320, 100), Vec2(0, 300), false);
    ASSERT_NE(sprite, nullptr);
    sandbox.harness.getScene()->addChild(sprite);
    expectRectNear(Harness::getWorldBoundingBox(sprite), Rect(0, 200 * s, 320 * s, 100 * s));

    engine::Sprite* centred =
        ViewHelper::createSimpleSprite(ImageFiles::SIMPLE_WHITE_POLY, Size(20, 10), Vec2(160, 240), true);
    sandbox.harness.getScene()->addChild(centred);
    expectRectNear(Harness::getWorldBoundingBox(centred), Rect(150 * s, 235 * s, 20 * s, 10 * s));

    // A picture that cannot be found gives null instead of a sprite, so callers must be ready for
    // it.
    EXPECT_EQ(ViewHelper::createSimpleSprite("Images/none.png", Size(10, 10), Vec2(), true), nullptr);
    // Helpers take the missing sprite without complaint.
    ViewHelper::setCenter(nullptr, 1, 2);
    ViewHelper::setScale(nullptr, 1, 2);
}

// A full-screen fill (a backdrop at the screen's height, a curtain a little over it) is as high as asked
// on a 9:16 screen and reaches the visible top of a taller one, from the bottom left, 320 wide.
TEST(ViewHelperLayoutTest, AScreenFillReachesTheTopOfTallerScreens) {
    const struct {
        Size frame;
        float height;
        // The greater of the height asked for and the visible height. A 540 × 1170 frame shows 320
        // × 1170 / 540 = 693.33 units, more than either height, while 320 × 568 shows 568 and
        // leaves the curtain its 600.
        float top; // design units
    } cases[] = {
        {{320, 568}, ViewHelper::screenHeight, 568},
        {{320, 568}, ViewHelper::curtainHeight, 600},
        {{540, 1170}, ViewHelper::screenHeight, 693.33f},
        {{540, 1170}, ViewHelper::curtainHeight, 693.33f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << ", " << c.height);
        FrameworkSandbox sandbox(c.frame);
        engine::Sprite* fill = ViewHelper::createScreenFill(ImageFiles::SIMPLE_WHITE_POLY, c.height);
        ASSERT_NE(fill, nullptr);
        sandbox.harness.getScene()->addChild(fill);
        const float s = ViewHelper::getScale();
        Rect box = Harness::getWorldBoundingBox(fill);
        EXPECT_NEAR(box.getMinX(), 0, tolerance);
        EXPECT_NEAR(box.getMinY(), 0, tolerance);
        EXPECT_NEAR(box.getMaxX(), 320 * s, tolerance);
        // Looser than the other edges because 693.33 is itself a rounded figure.
        EXPECT_NEAR(box.getMaxY(), c.top * s, 0.01f);
    }
}

TEST(ViewHelperLabelTest, BoxedLabelsUseWholeFontSizesAndPlainOnesDoNot) {
    const struct {
        Size frame;
        float size;
        float plainFontSize;
        // The scaled size with its fraction cut off, not rounded: 16 × 0.84375 = 13.5 gives 13,
        // and 18 × 0.84375 = 15.1875 gives 15.
        float boxedFontSize;
    } cases[] = {
        {{320, 480}, 13.5f, 13.5f, 13},
        {{320, 480}, 16, 16, 16},
        {{1080, 1920}, 16, 13.5f, 13},
        {{1080, 1920}, 18, 15.1875f, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " wide, size " << c.size);
        FrameworkSandbox sandbox(c.frame);
        engine::Label* plain = ViewHelper::createTextLabel("燃料", 1, {1, 2, 3}, c.size);
        engine::Label* boxed =
            ViewHelper::createTextLabelWithDimension("燃料", 1, {1, 2, 3}, c.size, Size(100, 40));
        EXPECT_FLOAT_EQ(plain->getSystemFontSize(), c.plainFontSize);
        EXPECT_FLOAT_EQ(boxed->getSystemFontSize(), c.boxedFontSize);
        float s = ViewHelper::getScale();
        // The box is scaled like the font but keeps its fractions. A plain label has a zero box.
        EXPECT_EQ(boxed->getDimensions(), Size(100 * s, 40 * s));
        EXPECT_EQ(plain->getDimensions(), Size());
        EXPECT_EQ(plain->getSystemFontName(), "Helvetica-Bold");
        EXPECT_EQ(plain->getColor(), (engine::Color3B{1, 2, 3}));
    }
}

TEST(ViewHelperLabelTest, FontTypesOutsideTheTableGiveTheDefaultFont) {
    EXPECT_EQ(ViewHelper::getActualFontName(0), "Helvetica");
    EXPECT_EQ(ViewHelper::getActualFontName(7), "HiraKakuProN-W6");
    // Types 0 to 7 are the valid range. One past either end must give an empty name rather than
    // read outside the table.
    EXPECT_EQ(ViewHelper::getActualFontName(8), "");
    EXPECT_EQ(ViewHelper::getActualFontName(-1), "");
}

TEST(ViewHelperLayoutTest, TextureSizesAreConvertedFromPixelsUnlessTheRectangleIsEmpty) {
    FrameworkSandbox sandbox;
    // With two pixels to a point, the 240 × 40 pixel sheet measures 120 × 20 points.
    engine::Director::getInstance()->setContentScaleFactor(2);
    sandbox.writePicture("Images/sheet.png", 240, 40);
    engine::Sprite* sprite = engine::Sprite::create("Images/sheet.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setTextureRect(Rect(20, 0, 20, 20));
    // An empty rectangle returns the sprite's current one, which is already in points and must not
    // be halved again.
    EXPECT_EQ(ViewHelper::convertTextureSize(sprite, Rect()), Rect(20, 0, 20, 20));
    // Given in pixels, so each figure is divided by 2.
    EXPECT_EQ(ViewHelper::convertTextureSize(sprite, Rect(40, 0, 40, 40)), Rect(20, 0, 20, 20));
}

} // namespace
