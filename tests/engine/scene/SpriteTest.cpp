/*
 * Checks sprites from the picture file to the drawn quad: size and texture rectangle, texture
 * coordinates, corner positions, vertex colours and failed loads. The fixture writes two small
 * pictures into a temporary folder and points the shared file utilities there, so sprites load by
 * relative name. Tests about drawing add the sprite to the harness's scene, step one frame and
 * look the quad up in the director's draw list. The resource root and texture cache are shared by
 * the process, so they are put back or emptied after each test.
 */
#include "engine/scene/Sprite.h"

#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A running headless scene and a resources folder holding a 40 × 20 and a 16 × 16 picture.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Images");
        writePicture("Images/wide.png", 40, 20);
        writePicture("Images/square.png", 16, 16);
        // The old root is kept because the file utilities object outlives the test; TearDown
        // restores it.
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        // Textures are cached by picture name, so one left by an earlier test could be served in
        // place of the file just written.
        TextureCache::getInstance()->removeAllTextures();
        // Only what the test itself makes the engine say.
        log.clear();
    }
    void TearDown() override {
        // The scene goes first, so its sprites let go of their textures before the cache is
        // emptied and the root changes back.
        harness.reset();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }
    void writePicture(const std::string& name, int width, int height) {
        Image image;
        image.width = width;
        image.height = height;
        // Four bytes per pixel, all 255, make an opaque white picture. Converting the width to
        // size_t first keeps the product out of int arithmetic.
        image.rgba.assign(size_t(width) * height * 4, 255);
        ASSERT_TRUE(PngCodec::writeFile(image, (root / name).string()));
    }
    // The quad the sprite drew in the last frame.
    const DrawCommand& drawnQuad(const Sprite* sprite) {
        // Steps a frame so that changes made to the sprite since the last one reach the draw list.
        // The result refers into that list, so use it before stepping again. The sprite must be in
        // the scene, and the match is by texture: of two sprites sharing a picture, the first
        // drawn would be returned.
        harness->step();
        for (const DrawCommand& command : Director::getInstance()->getDrawList().getCommands()) {
            if (command.kind == DrawCommand::Kind::TexturedQuad && command.texture == sprite->getTexture())
                return command;
        }
        ADD_FAILURE() << "the sprite drew nothing";
        // ASSERT macros need a void function, so the failure is recorded and an empty command
        // returned; being static, it stays valid after the return.
        static DrawCommand none;
        return none;
    }

    std::unique_ptr<testing_support::Harness> harness = std::make_unique<testing_support::Harness>();
    testing_support::TemporaryFolder temporaryFolder{"orvanta-sprite"};
    // Must stay declared after temporaryFolder, because members are initialised in declaration
    // order and this one reads its path.
    fs::path root = temporaryFolder.getPath();
    std::string previousRoot;
    testing_support::LogCapture log;
};

void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(SpriteTest, ContentSizeIsTexturePixelsOverTheContentScaleFactor) {
    const struct {
        float factor;
        Size size;
    } cases[] = {{1, Size(40, 20)}, {2, Size(20, 10)}, {4, Size(10, 5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        Director::getInstance()->setContentScaleFactor(c.factor);
        Sprite* sprite = Sprite::create("Images/wide.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        EXPECT_EQ(sprite->getTextureRect(), Rect(Vec2(), c.size));
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(SpriteTest, TextureRectInPointsPicksTheRightPixels) {
    Director::getInstance()->setContentScaleFactor(2);
    Sprite* sprite = Sprite::create("Images/wide.png");
    ASSERT_NE(sprite, nullptr);
    harness->getScene()->addChild(sprite);
    sprite->setTextureRect(Rect(5, 2, 10, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    const DrawCommand& quad = drawnQuad(sprite);
    // Pixels 10..30 of 40 across, rows 4..12 of 20 from the top.
    expectPoint(quad.quad[0].uv, {0.25f, 0.6f});
    // Corners run bottom-left, bottom-right, top-right, top-left, and v grows downwards: the lower
    // edge at row 12 of 20 gives 0.6, the upper at row 4 gives 0.2.
    expectPoint(quad.quad[1].uv, {0.75f, 0.6f});
    expectPoint(quad.quad[2].uv, {0.75f, 0.2f});
    expectPoint(quad.quad[3].uv, {0.25f, 0.2f});
    // A rectangle off the picture still samples inside it.
    sprite->setTextureRect(Rect(15, 5, 10, 10));
    // At factor 2 the picture is 20 × 10 points, so this rectangle reaches 5 points past both the
    // right and the lower edge.
    for (const Vertex& vertex : drawnQuad(sprite).quad) {
        EXPECT_GE(vertex.uv.x, 0);
        EXPECT_LE(vertex.uv.x, 1);
        EXPECT_GE(vertex.uv.y, 0);
        EXPECT_LE(vertex.uv.y, 1);
    }
}

TEST_F(SpriteTest, SetTextureResetsTheRectangleToTheWholePicture) {
    Sprite* sprite = Sprite::create("Images/wide.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    sprite->setTexture("Images/square.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    // The overload taking a texture must reset the rectangle just as the one taking a name does.
    sprite->setTexture(TextureCache::getInstance()->addImage("Images/wide.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    // A picture that cannot load leaves the sprite as it was.
    sprite->setTexture("Images/none.png");
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->getTextureForKey("Images/wide.png"));
}

TEST_F(SpriteTest, FlippingSwapsTheTextureCoordinates) {
    const struct {
        bool x, y;
        // Two opposite corners are enough to tell the four flip states apart.
        Vec2 bottomLeft, topRight;
    } cases[] = {
        {false, false, {0, 1}, {1, 0}},
        {true, false, {1, 1}, {0, 0}},
        {false, true, {0, 0}, {1, 1}},
        {true, true, {1, 0}, {0, 1}},
    };
    Sprite* sprite = Sprite::create("Images/wide.png");
    ASSERT_NE(sprite, nullptr);
    harness->getScene()->addChild(sprite);
    sprite->setPosition(100, 240);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.x << " y " << c.y);
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        const DrawCommand& quad = drawnQuad(sprite);
        expectPoint(quad.quad[0].uv, c.bottomLeft);
        expectPoint(quad.quad[2].uv, c.topRight);
        // Flipping changes what is sampled, never where the sprite is.
        expectPoint(quad.quad[0].position, {80, 230});
    }
}

// The anchor is the centre, so the 40 × 20 content turns and grows around (100, 50). For the
// quarter turn the bottom-left corner's offset (−20, −10) becomes (−10, 20), which puts it at (90,
// 70).
TEST_F(SpriteTest, QuadCornersFollowPositionAnchorRotationAndScale) {
    const struct {
        const char* name;
        float rotation;
        float scale;
        Vec2 corners[4]; // bottom-left, bottom-right, top-right, top-left of the content
    } cases[] = {
        {"plain", 0, 1, {{80, 40}, {120, 40}, {120, 60}, {80, 60}}},
        {"quarter turn clockwise", 90, 1, {{90, 70}, {90, 30}, {110, 30}, {110, 70}}},
        {"half turn", 180, 1, {{120, 60}, {80, 60}, {80, 40}, {120, 40}}},
        {"doubled", 0, 2, {{60, 30}, {140, 30}, {140, 70}, {60, 70}}},
    };
    Sprite* sprite = Sprite::create("Images/wide.png");
    ASSERT_NE(sprite, nullptr);
    harness->getScene()->addChild(sprite);
    sprite->setPosition(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        const DrawCommand& quad = drawnQuad(sprite);
        for (int corner = 0; corner < 4; ++corner)
            expectPoint(quad.quad[size_t(corner)].position, c.corners[corner]);
    }
}

TEST_F(SpriteTest, VerticesCarryTheDisplayedColourAndOpacity) {
    Node* parent = Node::create();
    // Without cascading, the parent's 128 would not reach the child; with it the vertex alpha is
    // 255 × 128 / 255 = 128.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    harness->getScene()->addChild(parent);
    Sprite* sprite = Sprite::create("Images/square.png");
    ASSERT_NE(sprite, nullptr);
    parent->addChild(sprite);
    sprite->setColor(Color3B{10, 20, 30});
    sprite->setOpacity(255);
    for (const Vertex& vertex : drawnQuad(sprite).quad)
        EXPECT_EQ(vertex.color, (Color4B{10, 20, 30, 128}));
}

TEST_F(SpriteTest, MissingPicturesGiveNullWithALogLine) {
    EXPECT_EQ(Sprite::create("Images/none.png"), nullptr);
    // Counts add up from the clear at the end of SetUp, so each failed create must log exactly one
    // line.
    EXPECT_EQ(log.getLines().size(), 1u);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(log.getLines().size(), 2u);
}

} // namespace
