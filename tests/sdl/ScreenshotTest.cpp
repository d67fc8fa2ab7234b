#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "support/Harness.h"
#include "support/ScreenshotComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>

// Scenes made for the test, rendered off screen and compared with the references in
// tests/fixtures/sdl. To make or remake a reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 (the cases
// are skipped and the pictures written), then look at every picture before committing it.

using namespace engine;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
constexpr Color4B background{24, 28, 36, 255};
const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/sdl";

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

// An "F" on a transparent ground, 24 × 32 pixels: no turn or mirror of it looks like another. The top
// arm is orange so the picture's top stays visible under rotation; the rest is white for tinting.
Texture2D* createLetterTexture() {
    Image image{24, 32, PixelBytes(24 * 32 * 4, 0)};
    auto fill = [&](int left, int top, int right, int bottom, Color4B c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint8_t* p = &image.rgba[(size_t(y) * 24 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    };
    fill(2, 2, 9, 30, Color4B{255, 255, 255, 255});
    fill(2, 2, 22, 8, Color4B{255, 160, 0, 255});
    fill(2, 13, 16, 19, Color4B{255, 255, 255, 255});
    return Texture2D::createWithImage(image);
}

std::vector<Vec2> regularPolygon(Vec2 centre, float radius, int corners, float startDegrees) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        float angle = (startDegrees + 360.0f * float(i) / float(corners)) * std::numbers::pi_v<float> / 180;
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

// What a scene builder may change, so a test can prove that the tolerance catches a real fault.
struct SceneVariant {
    Color3B tint{255, 70, 70};
    float shift = 0;
};

// A running 270 × 480 scene (scale 1, visible area 25 points in from the design's left edge) drawn by
// the off-screen backend every frame, with resources read from the test's own fixture folder so the
// system font is the machine's Japanese font and nothing the game packages.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/sdl");
        harness = std::make_unique<Harness>(Size(frameWidth, frameHeight));
        target = SdlOffscreenTarget::create(frameWidth, frameHeight);
        ASSERT_TRUE(target);
        Director* director = Director::getInstance();
        director->setFrameRenderer([this, director](const DrawList& list) {
            target->renderFrame(list, *director->getOpenGLView(), background);
        });
    }
    void TearDown() override {
        harness.reset();
        target.reset();
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::removeCachedConfigurations();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }

    Scene* getScene() const { return harness->getScene(); }
    // The second frame: the software renderer draws scaled pictures from resized copies made for a size
    // seen twice, and that steady state is what a screenshot of a running game shows.
    Image renderFrame() {
        harness->step(2);
        return target->readPixels();
    }

    void expectMatchesReference(const Image& actual, const std::string& name) {
        expectMatchesScreenshot(actual, name, referenceFolder, ORVANTA_SDL_TEST_OUTPUT);
    }

    void buildSpriteScene(const SceneVariant& variant);
    void buildLabelScene();

    std::string previousRoot;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<SdlOffscreenTarget> target;
    // The scroll view's rectangle in world points (the clip), for the pixel checks.
    const Rect clipRect{150, 140, 110, 90};
};

void ScreenshotTest::buildSpriteScene(const SceneVariant& variant) {
    Texture2D* letter = createLetterTexture();
    auto addLetter = [&](Node* parent, Vec2 position, float scaleX, float scaleY) {
        Sprite* sprite = Sprite::createWithTexture(letter);
        sprite->setPosition(position.x + variant.shift, position.y);
        sprite->setScale(scaleX, scaleY);
        parent->addChild(sprite);
        return sprite;
    };

    // Top row: upright, turned 30° and 90° clockwise, tinted.
    addLetter(getScene(), {60, 420}, 2, 2);
    addLetter(getScene(), {120, 420}, 2, 2)->setRotation(30);
    addLetter(getScene(), {185, 420}, 2, 2)->setRotation(90);
    addLetter(getScene(), {255, 420}, 2, 2)->setColor(variant.tint);

    // Second row: mirrored left-right, upside down, stretched, and half transparent over a blue square.
    addLetter(getScene(), {60, 330}, 2, 2)->setFlippedX(true);
    addLetter(getScene(), {120, 330}, 2, 2)->setFlippedY(true);
    addLetter(getScene(), {185, 330}, 3, 1.5f);
    DrawNode* square = DrawNode::create();
    square->drawSolidRect(Vec2(232, 300), Vec2(278, 360), Color4F{0.1f, 0.3f, 0.9f, 1});
    getScene()->addChild(square);
    addLetter(getScene(), {255, 330}, 2, 2)->setOpacity(128);

    // A filled pentagon and a translucent band over it.
    DrawNode* shapes = DrawNode::create();
    shapes->drawPolygon(regularPolygon(Vec2(85, 185), 45, 5, 90), Color4F{1, 0.45f, 0.7f, 1});
    shapes->drawSolidRect(Vec2(30, 60), Vec2(290, 90), Color4F{1, 1, 1, 0.35f});
    getScene()->addChild(shapes);

    // A clipped subtree: a scroll view whose content (a hexagon and a large letter) overflows it.
    ScrollView* scroll = ScrollView::create(clipRect.size);
    scroll->setPosition(clipRect.origin);
    DrawNode* hexagon = DrawNode::create();
    hexagon->drawPolygon(regularPolygon(Vec2(70, 60), 75, 6, 0), Color4F{0.2f, 0.7f, 0.35f, 1});
    scroll->addChild(hexagon);
    Sprite* big = addLetter(scroll, {95, 40}, 4, 4);
    big->setRotation(-20);
    scroll->getContainer()->setContentSize(Size(220, 160));
    scroll->setContentOffset(Vec2(-20, -20));
    getScene()->addChild(scroll);
}

void ScreenshotTest::buildLabelScene() {
    struct LabelSpec {
        const char* text;
        float size;
        Vec2 position;
        Color3B color;
        float rotation;
        uint8_t opacity;
    };
    const LabelSpec specs[] = {
        {"ライブ開始！", 24, {160, 430}, {255, 255, 255}, 0, 255},
        {"ステージ３クリア", 18, {160, 385}, {255, 120, 180}, 0, 255},
        {"回転する文字", 18, {160, 330}, {255, 230, 120}, 20, 255},
        {"半透明のラベル", 18, {160, 140}, {255, 255, 255}, 0, 128},
    };
    for (const LabelSpec& spec : specs) {
        Label* label = Label::createWithSystemFont(spec.text, "HiraKakuProN-W6", spec.size);
        label->setPosition(spec.position);
        label->setColor(spec.color);
        label->setRotation(spec.rotation);
        label->setOpacity(spec.opacity);
        getScene()->addChild(label);
    }
    // A wrapped, centred paragraph on a dark green panel.
    DrawNode* panel = DrawNode::create();
    panel->drawSolidRect(Vec2(50, 190), Vec2(270, 290), Color4F{0.05f, 0.3f, 0.2f, 1});
    getScene()->addChild(panel);
    Label* paragraph =
        Label::createWithSystemFont("アイドルたちがステージで踊ります。ファンの声援を集めよう！",
                                    "HiraKakuProN-W6", 16, Size(200, 0), TextHAlignment::CENTER);
    paragraph->setPosition(160, 240);
    getScene()->addChild(paragraph);
}

TEST_F(ScreenshotTest, SpritesTurnedMirroredTintedAndClippedMatchTheReference) {
    buildSpriteScene(SceneVariant{});
    Image image = renderFrame();

    // Exact facts first: the tinted letter's stem is white × tint; the pentagon's centre is its colour.
    // The stem's middle is 6.5 picture pixels left of the centre, 13 points at 2× scale: world (242, 420).
    EXPECT_EQ(pixelAt(image, 242 - 25, 480 - 420), (Color4B{255, 70, 70, 255}));
    EXPECT_EQ(pixelAt(image, 85 - 25, 480 - 185), (Color4B{255, 115, 179, 255}));
    // The scroll view draws inside its rectangle and nothing leaks out of it: a 6-pixel ring around
    // the clip holds only the background.
    int left = int(clipRect.getMinX()) - 25, right = int(clipRect.getMaxX()) - 25;
    int top = 480 - int(clipRect.getMaxY()), bottom = 480 - int(clipRect.getMinY());
    int drawnInside = 0, leaked = 0;
    for (int y = top - 6; y < bottom + 6; ++y)
        for (int x = left - 6; x < right + 6; ++x) {
            bool inside = x >= left && x < right && y >= top && y < bottom;
            bool drawn = !(pixelAt(image, x, y) == background);
            (inside ? drawnInside : leaked) += drawn ? 1 : 0;
        }
    EXPECT_GT(drawnInside, (right - left) * (bottom - top) / 2);
    EXPECT_EQ(leaked, 0);

    expectMatchesReference(image, "sprites");
}

// The tolerance must not be so loose that it lets a real fault through.
TEST_F(ScreenshotTest, ComparisonRejectsASlightlyWrongTintOrAOnePointShift) {
    if (isUpdatingScreenshots())
        GTEST_SKIP() << "references are being written";
    Image expected;
    ASSERT_TRUE(loadScreenshot(referenceFolder + "/sprites.png", expected)) << "make the references first";
    const SceneVariant faults[] = {{Color3B{255, 90, 70}, 0}, {Color3B{255, 70, 70}, 1}};
    for (const SceneVariant& fault : faults) {
        harness->getScene()->removeAllChildren();
        buildSpriteScene(fault);
        Image image = renderFrame();
        ScreenshotComparison comparison = compareScreenshots(image, expected);
        EXPECT_FALSE(comparison.matches(image)) << "tint " << int(fault.tint.g) << ", shift " << fault.shift
                                                << ": only " << comparison.mismatched << " pixels differ";
    }
}

TEST_F(ScreenshotTest, JapaneseSystemFontLabelsMatchTheReference) {
    buildLabelScene();
    Image image = renderFrame();

    // The glyphs land inside the labels' boxes: the title's box holds bright text, and above every
    // label (the top 30 pixels) nothing is drawn.
    Label* title = static_cast<Label*>(getScene()->getChildren().front());
    Rect box = Harness::getWorldBoundingBox(title);
    int bright = 0;
    for (int y = 480 - int(box.getMaxY()); y < 480 - int(box.getMinY()); ++y)
        for (int x = int(box.getMinX()) - 25; x < int(box.getMaxX()) - 25; ++x)
            bright += pixelAt(image, x, y).r > 200 && pixelAt(image, x, y).b > 200 ? 1 : 0;
    EXPECT_GT(bright, 100);
    int strays = 0;
    for (int y = 0; y < 480 - int(box.getMaxY()) - 1; ++y)
        for (int x = 0; x < frameWidth; ++x)
            strays += pixelAt(image, x, y) == background ? 0 : 1;
    EXPECT_EQ(strays, 0);

    expectMatchesReference(image, "japanese_labels");
}

// A bitmap-font label in the game's own packaged font, tinted the way the game tints them.
TEST_F(ScreenshotTest, BitmapFontLabelMatchesTheReference) {
    FileUtils::getInstance()->setResourceRoot(ORVANTA_TEST_FIXTURES "/../../resources");
    Label* label = Label::createWithBMFont("app_fonts/tm_font.fnt", "2016年 α=+12");
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 300);
    label->setColor(Color3B{255, 200, 80});
    getScene()->addChild(label);
    expectMatchesReference(renderFrame(), "bitmap_label");
}

} // namespace
