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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

// Scenes made for the test, rendered off screen and compared with the references in
// tests/fixtures/sdl. To make or remake a reference, run with ORVANTA_UPDATE_SCREENSHOTS=1 (the cases
// are skipped and the pictures written), then look at every picture before committing it.

using namespace engine;
using testing_support::Harness;
namespace fs = std::filesystem;

namespace {

// A pixel matches when no channel is off by more than this: FreeType and SDL's blitters may round
// antialiased edges a little differently on another machine.
constexpr int channelTolerance = 6;
// And a picture matches when at most this share of its pixels do not: a few edge pixels of text and
// rotated sprites, never a moved or recoloured shape (the mutation test below checks that).
constexpr double maxMismatchedShare = 0.002;

constexpr int frameWidth = 270;
constexpr int frameHeight = 480;
constexpr Color4B background{24, 28, 36, 255};

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

// An "F" on a transparent ground, 24 × 32 pixels: no turn or mirror of it looks like another. The top
// arm is orange so the picture's top stays visible under rotation; the rest is white for tinting.
Texture2D* createLetterTexture() {
    Image image{24, 32, std::vector<uint8_t>(24 * 32 * 4, 0)};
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

std::string getOutputFolder() {
    const char* configured = std::getenv("ORVANTA_TEST_OUTPUT");
    return configured && *configured ? configured : ORVANTA_SDL_TEST_OUTPUT;
}

std::string getReferencePath(const std::string& name) {
    return ORVANTA_TEST_FIXTURES "/sdl/" + name + ".png";
}

bool loadReference(const std::string& name, Image& image) {
    std::ifstream file(getReferencePath(name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return PngCodec::decode(bytes, image);
}

bool isUpdatingReferences() {
    const char* update = std::getenv("ORVANTA_UPDATE_SCREENSHOTS");
    return update && std::string(update) == "1";
}

struct Comparison {
    bool sameSize = false;
    int mismatched = 0;
    int largestDifference = 0;
    // The expected picture dimmed, with every mismatched pixel in red (brighter for larger differences).
    Image diff;

    bool matches(const Image& image) const {
        return sameSize && mismatched <= int(maxMismatchedShare * image.width * image.height);
    }
};

Comparison compareImages(const Image& actual, const Image& expected) {
    Comparison result;
    result.sameSize = actual.width == expected.width && actual.height == expected.height;
    if (!result.sameSize)
        return result;
    result.diff = expected;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int largest = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            largest =
                std::max(largest, std::abs(int(actual.rgba[i + channel]) - int(expected.rgba[i + channel])));
        result.largestDifference = std::max(result.largestDifference, largest);
        uint8_t* d = &result.diff.rgba[i];
        if (largest > channelTolerance) {
            ++result.mismatched;
            d[0] = uint8_t(std::min(255, 128 + largest)), d[1] = 0, d[2] = 0;
        } else {
            uint8_t grey = uint8_t((int(d[0]) + d[1] + d[2]) / 9);
            d[0] = d[1] = d[2] = grey;
        }
        d[3] = 255;
    }
    return result;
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

    // Compares with the committed reference, or writes it when references are being made.
    void expectMatchesReference(const Image& actual, const std::string& name) {
        std::string referencePath = getReferencePath(name);
        if (isUpdatingReferences()) {
            ASSERT_TRUE(PngCodec::writeFile(actual, referencePath));
            GTEST_SKIP() << "wrote " << referencePath << ": look at it before committing";
        }
        Image expected;
        bool loaded = loadReference(name, expected);
        Comparison comparison = loaded ? compareImages(actual, expected) : Comparison{};
        if (loaded && comparison.matches(actual))
            return;

        fs::create_directories(getOutputFolder());
        std::string actualPath = getOutputFolder() + "/" + name + "-actual.png";
        std::string diffPath = getOutputFolder() + "/" + name + "-diff.png";
        PngCodec::writeFile(actual, actualPath);
        if (!loaded) {
            ADD_FAILURE() << "no reference " << referencePath
                          << " (run with ORVANTA_UPDATE_SCREENSHOTS=1 to make it)"
                          << "; actual picture: " << actualPath;
            return;
        }
        if (comparison.sameSize)
            PngCodec::writeFile(comparison.diff, diffPath);
        ADD_FAILURE() << name << " differs from " << referencePath << ": " << comparison.mismatched
                      << " pixels off by more than " << channelTolerance << " (largest "
                      << comparison.largestDifference << ")" << (comparison.sameSize ? "" : ", size differs")
                      << "\n  actual: " << actualPath << "\n  diff:   " << diffPath;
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
    if (isUpdatingReferences())
        GTEST_SKIP() << "references are being written";
    Image expected;
    ASSERT_TRUE(loadReference("sprites", expected)) << "make the references first";
    const SceneVariant faults[] = {{Color3B{255, 90, 70}, 0}, {Color3B{255, 70, 70}, 1}};
    for (const SceneVariant& fault : faults) {
        harness->getScene()->removeAllChildren();
        buildSpriteScene(fault);
        Image image = renderFrame();
        Comparison comparison = compareImages(image, expected);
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

// A bitmap-font label, when the shared font fixture is there.
TEST_F(ScreenshotTest, BitmapFontLabelMatchesTheReference) {
    std::string fontFolder = ORVANTA_TEST_FIXTURES "/fonts";
    std::string fntName;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fontFolder, error))
        if (entry.path().extension() == ".fnt" &&
            (fntName.empty() || entry.path().filename().string() < fntName))
            fntName = entry.path().filename().string();
    if (fntName.empty())
        GTEST_SKIP() << "no bitmap font fixture in " << fontFolder;

    FileUtils::getInstance()->setResourceRoot(fontFolder);
    Label* label = Label::createWithBMFont(fntName, "0123456789");
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 300);
    label->setScale(2);
    label->setColor(Color3B{255, 200, 80});
    getScene()->addChild(label);
    expectMatchesReference(renderFrame(), "bitmap_label");
}

} // namespace
