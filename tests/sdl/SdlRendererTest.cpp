#include "engine/sdl/SdlRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "support/Harness.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;
using testing_support::Harness;

namespace {

constexpr Color4B background{10, 20, 30, 255};
constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B green{0, 255, 0, 255};
constexpr Color4B blue{0, 0, 255, 255};
constexpr Color4B white{255, 255, 255, 255};

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

Image solidImage(int width, int height, Color4B color) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    return image;
}

// Top-left red, top-right green, bottom-left blue, bottom-right white: every turn and mirror of it
// puts a different colour in each corner.
Image quadrantImage(int size) {
    Image image{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool right = x >= size / 2, bottom = y >= size / 2;
            Color4B c = bottom ? (right ? white : blue) : (right ? green : red);
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return image;
}

std::array<Vertex, 4> rectQuad(const Rect& rect, Color4B color) {
    return {Vertex{Vec2(rect.getMinX(), rect.getMinY()), Vec2(0, 1), color},
            Vertex{Vec2(rect.getMaxX(), rect.getMinY()), Vec2(1, 1), color},
            Vertex{Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(1, 0), color},
            Vertex{Vec2(rect.getMinX(), rect.getMaxY()), Vec2(0, 0), color}};
}

std::vector<Vec2> rectOutline(const Rect& rect) {
    return {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
            Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())};
}

// A view on its own (no director needed to draw) and an off-screen target of the frame's size.
struct OffscreenView {
    RefPtr<GLView> view;
    std::unique_ptr<SdlOffscreenTarget> target;

    OffscreenView(Size frame, Size output) {
        view = GLView::createWithFrameSize("test", frame);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
        target = SdlOffscreenTarget::create(int(output.width), int(output.height));
    }
    explicit OffscreenView(Size frame) : OffscreenView(frame, frame) {}

    Image render(const DrawList& list) {
        target->renderFrame(list, *view, background);
        return target->readPixels();
    }
};

class SdlRendererTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(SdlRendererTest, DrawsOffScreenWithNoDisplayAndWithoutStartingSdlVideo) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    OffscreenView screen({270, 480});
    ASSERT_TRUE(screen.target);
    DrawList list;
    list.addPolygon(rectOutline(Rect(100, 100, 40, 40)), red);
    Image image = screen.render(list);
    // World (120, 120) is frame pixel (95, 360): the visible area starts 25 points right of the design's.
    EXPECT_EQ(pixelAt(image, 95, 360), red);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A 20-point square at world (152, 200): where its pixels land for frames of different shapes.
struct MappingCase {
    const char* name;
    Size frame;
    Size output;
    // Expected pixel rectangle of the square.
    int left, top, right, bottom;
};

const MappingCase mappingCases[] = {
    // Scale 1, the visible area's origin 25 points in: x = 152 − 25, y = 480 − 220.
    {"narrow frame", {270, 480}, {270, 480}, 127, 260, 147, 280},
    {"twice the pixels", {540, 960}, {540, 960}, 254, 520, 294, 560},
    // Taller than the design: scale 1.25, visible width 256, origin x 32.
    {"tall frame", {320, 600}, {320, 600}, 150, 325, 175, 350},
    // A HiDPI output twice the view's frame: the renderer stretches the frame to fill it.
    {"HiDPI output", {270, 480}, {540, 960}, 254, 520, 294, 560},
};

TEST_F(SdlRendererTest, MapsWorldPointsToPixelsThroughTheNoBorderView) {
    RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(4, 4, white));
    for (const MappingCase& test : mappingCases) {
        SCOPED_TRACE(test.name);
        for (bool textured : {false, true}) {
            OffscreenView screen(test.frame, test.output);
            DrawList list;
            if (textured)
                list.addQuad(texture.get(), rectQuad(Rect(152, 200, 20, 20), red));
            else
                list.addPolygon(rectOutline(Rect(152, 200, 20, 20)), red);
            Image image = screen.render(list);
            int midX = (test.left + test.right) / 2, midY = (test.top + test.bottom) / 2;
            // Inside at each edge, and one pixel beyond it.
            EXPECT_EQ(pixelAt(image, test.left, midY), red) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, test.right - 1, midY), red) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, midX, test.top), red) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, midX, test.bottom - 1), red) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, test.left - 1, midY), background) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, test.right, midY), background) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, midX, test.top - 1), background) << "textured " << textured;
            EXPECT_EQ(pixelAt(image, midX, test.bottom), background) << "textured " << textured;
        }
    }
}

// Sprites turned and mirrored by the node: the backend only sees four corners, so every case must
// come out of the vertices. Probes sit at the centres of the sprite's four quarters on screen.
struct OrientationCase {
    const char* name;
    float rotation;
    bool flipX, flipY;
    float scaleX, scaleY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

const OrientationCase orientationCases[] = {
    {"upright", 0, false, false, 1, 1, red, green, blue, white},
    {"flipped x", 0, true, false, 1, 1, green, red, white, blue},
    {"flipped y", 0, false, true, 1, 1, blue, white, red, green},
    {"a quarter turn clockwise", 90, false, false, 1, 1, blue, red, white, green},
    {"half a turn", 180, false, false, 1, 1, white, blue, green, red},
    {"three quarters clockwise", 270, false, false, 1, 1, green, white, red, blue},
    {"negative x scale", 0, false, false, -1, 1, green, red, white, blue},
    {"flipped x then turned", 90, true, false, 1, 1, white, green, blue, red},
};

TEST_F(SdlRendererTest, SpriteRotationFlipAndScaleComeOutOfTheVertices) {
    for (const OrientationCase& test : orientationCases) {
        SCOPED_TRACE(test.name);
        Harness harness({270, 480});
        auto target = SdlOffscreenTarget::create(270, 480);
        Director* director = Director::getInstance();
        director->setFrameRenderer(
            [&](const DrawList& list) { target->renderFrame(list, *director->getOpenGLView(), background); });
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(quadrantImage(40)));
        sprite->setPosition(160, 240);
        sprite->setRotation(test.rotation);
        sprite->setFlippedX(test.flipX);
        sprite->setFlippedY(test.flipY);
        sprite->setScale(test.scaleX, test.scaleY);
        harness.getScene()->addChild(sprite);
        harness.step();
        Image image = target->readPixels();
        // World (160, 240) is pixel (135, 240); the quarters' centres are 10 pixels off it.
        EXPECT_EQ(pixelAt(image, 125, 230), test.topLeft);
        EXPECT_EQ(pixelAt(image, 145, 230), test.topRight);
        EXPECT_EQ(pixelAt(image, 125, 250), test.bottomLeft);
        EXPECT_EQ(pixelAt(image, 145, 250), test.bottomRight);
    }
}

// Straight (not premultiplied) alpha: the result is tint × texel blended by opacity over what is there.
struct BlendCase {
    const char* name;
    Color4B texel;
    Color4B vertexColor;
    Color4B expected;
};

const BlendCase blendCases[] = {
    {"tint on white", white, {255, 128, 0, 255}, {255, 128, 0, 255}},
    {"tint multiplies", {200, 100, 50, 255}, {128, 255, 0, 255}, {100, 100, 0, 255}},
    {"half opacity", white, {255, 0, 0, 128}, {133, 10, 15, 255}},
    {"texel alpha and opacity multiply", {0, 255, 0, 128}, {255, 255, 255, 128}, {7, 79, 22, 255}},
    {"transparent", white, {255, 255, 255, 0}, background},
};

TEST_F(SdlRendererTest, TintAndOpacityBlendWithStraightAlpha) {
    for (const BlendCase& test : blendCases) {
        SCOPED_TRACE(test.name);
        OffscreenView screen({270, 480});
        RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(4, 4, test.texel));
        DrawList list;
        list.addQuad(texture.get(), rectQuad(Rect(100, 100, 40, 40), test.vertexColor));
        Color4B actual = pixelAt(screen.render(list), 95, 360);
        // SDL's blitters round in their own ways: two levels either way.
        EXPECT_NEAR(actual.r, test.expected.r, 2);
        EXPECT_NEAR(actual.g, test.expected.g, 2);
        EXPECT_NEAR(actual.b, test.expected.b, 2);
    }
}

TEST_F(SdlRendererTest, NestedClipsIntersectAndPoppingRestoresTheOuterClip) {
    OffscreenView screen({320, 480});
    const Rect everything(0, 0, 320, 480);
    DrawList list;
    list.pushClip(Rect(100, 100, 100, 100));
    list.pushClip(Rect(150, 150, 100, 100));
    list.addPolygon(rectOutline(everything), red);
    list.popClip();
    // Back in the outer clip only: its lower-left part, outside the inner one.
    list.addPolygon(rectOutline(Rect(0, 0, 140, 140)), green);
    list.popClip();
    // No clip at all.
    list.addPolygon(rectOutline(Rect(0, 0, 20, 20)), blue);
    Image image = screen.render(list);

    struct Probe {
        Vec2 world;
        Color4B expected;
    };
    const Probe probes[] = {
        {{175, 175}, red},        {{151, 151}, red},        {{199, 199}, red},       {{149, 175}, background},
        {{175, 201}, background}, {{225, 225}, background}, {{120, 120}, green},     {{99, 120}, background},
        {{120, 99}, background},  {{10, 10}, blue},         {{300, 10}, background},
    };
    for (const Probe& probe : probes) {
        // Scale 1 and no offset for a 320 × 480 frame: pixel = (x, 480 − y), sampled just inside.
        Color4B actual = pixelAt(image, int(probe.world.x), 479 - int(probe.world.y));
        EXPECT_EQ(actual, probe.expected) << "at world " << probe.world.x << ", " << probe.world.y;
    }
    // Nothing red anywhere outside the intersection.
    int strayRed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixelAt(image, x, y) == red && !(x >= 150 && x < 200 && y >= 280 && y < 330))
                ++strayRed;
    EXPECT_EQ(strayRed, 0);
}

TEST_F(SdlRendererTest, DisjointClipsDrawNothingAndUnbalancedClipsDoNotLeak) {
    OffscreenView screen({320, 480});
    DrawList list;
    list.pushClip(Rect(0, 0, 50, 50));
    list.pushClip(Rect(100, 100, 50, 50));
    list.addPolygon(rectOutline(Rect(0, 0, 320, 480)), red);
    list.popClip();
    list.popClip();
    list.popClip();
    list.pushClip(Rect(0, 0, 10, 10));
    Image image = screen.render(list);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(pixelAt(image, x, y), background) << x << ", " << y;

    // The clip left pushed last frame does not cut the next one.
    DrawList next;
    next.addPolygon(rectOutline(Rect(0, 0, 320, 480)), green);
    EXPECT_EQ(pixelAt(screen.render(next), 300, 20), green);
}

TEST_F(SdlRendererTest, UploadsAgainOnlyWhenTheTexturesVersionChanges) {
    OffscreenView screen({320, 480});
    RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(8, 8, red));
    DrawList list;
    list.addQuad(texture.get(), rectQuad(Rect(100, 100, 40, 40), white));
    list.addQuad(texture.get(), rectQuad(Rect(200, 100, 40, 40), white));
    SdlRenderer& renderer = screen.target->getRenderer();

    EXPECT_EQ(pixelAt(screen.render(list), 120, 360), red);
    EXPECT_EQ(renderer.getUploadCount(), 1u);
    screen.render(list);
    EXPECT_EQ(renderer.getUploadCount(), 1u);

    Image greenPixels = solidImage(8, 8, green);
    texture->updateRegion(0, 0, 8, 8, greenPixels.rgba.data());
    EXPECT_EQ(pixelAt(screen.render(list), 120, 360), green);
    EXPECT_EQ(renderer.getUploadCount(), 2u);

    // A grown atlas: a new size needs a new upload, not an update of the old one.
    texture->replaceImage(solidImage(16, 16, blue));
    EXPECT_EQ(pixelAt(screen.render(list), 220, 360), blue);
    EXPECT_EQ(renderer.getUploadCount(), 3u);
    EXPECT_EQ(renderer.getTextureCount(), 1u);
}

TEST_F(SdlRendererTest, DropsUploadsNotDrawnForAWhile) {
    OffscreenView screen({320, 480});
    SdlRenderer& renderer = screen.target->getRenderer();
    renderer.setPurgeAfterFrames(2);
    RefPtr<Texture2D> kept = Texture2D::createWithImage(solidImage(4, 4, red));
    RefPtr<Texture2D> dropped = Texture2D::createWithImage(solidImage(4, 4, green));

    DrawList both;
    both.addQuad(kept.get(), rectQuad(Rect(0, 0, 10, 10), white));
    both.addQuad(dropped.get(), rectQuad(Rect(20, 0, 10, 10), white));
    DrawList keptOnly;
    keptOnly.addQuad(kept.get(), rectQuad(Rect(0, 0, 10, 10), white));

    screen.render(both);
    EXPECT_EQ(renderer.getTextureCount(), 2u);
    screen.render(keptOnly);
    screen.render(keptOnly);
    EXPECT_EQ(renderer.getTextureCount(), 2u);
    screen.render(keptOnly);
    EXPECT_EQ(renderer.getTextureCount(), 1u);

    // Coming back after the purge uploads again and draws correctly.
    EXPECT_EQ(pixelAt(screen.render(both), 25, 475), green);
    EXPECT_EQ(renderer.getUploadCount(), 3u);
    renderer.purgeTextures();
    EXPECT_EQ(renderer.getTextureCount(), 0u);
}

// Black and white texels in a one-texel checker: drawn at half size, nearest sampling keeps one
// colour, an area-averaged copy gives grey.
Image checkerImage(int size) {
    Image image{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            image.rgba.insert(image.rgba.end(), {v, v, v, 255});
        }
    return image;
}

TEST_F(SdlRendererTest, APictureDrawnSmallerTwiceRunningIsDrawnFromAnAveragedCopy) {
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        OffscreenView screen({320, 480});
        RefPtr<Texture2D> texture = Texture2D::createWithImage(checkerImage(40));
        DrawList list;
        // 40 texels in 20 pixels around world (160, 240), turned as asked.
        AffineTransform turn =
            AffineTransform::translation(160, 240) * AffineTransform::rotationClockwise(rotation);
        std::array<Vertex, 4> quad = rectQuad(Rect(-10, -10, 20, 20), white);
        for (Vertex& corner : quad)
            corner.position = turn.apply(corner.position);
        list.addQuad(texture.get(), quad);

        Color4B first = pixelAt(screen.render(list), 160, 240);
        EXPECT_TRUE(first.r == 0 || first.r == 255) << int(first.r);
        Color4B steady = pixelAt(screen.render(list), 160, 240);
        EXPECT_NEAR(steady.r, 128, 2);

        // New pixels make the copy stale: the next frame shows them at once.
        Image red = solidImage(40, 40, Color4B{255, 0, 0, 255});
        texture->updateRegion(0, 0, 40, 40, red.rgba.data());
        EXPECT_EQ(pixelAt(screen.render(list), 160, 240), (Color4B{255, 0, 0, 255}));
    }
}

// One picture drawn at more sizes in a frame than it keeps copies of: the copy that makes room for a new
// size must not take with it the quads already batched from it.
TEST_F(SdlRendererTest, EveryQuadShowsWhenOnePictureIsDrawnAtMoreSizesThanItKeepsCopiesOf) {
    OffscreenView screen({320, 480});
    RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(40, 40, Color4B{255, 0, 0, 255}));
    auto draw = [&](const std::vector<float>& sizes) {
        DrawList list;
        for (float size : sizes)
            list.addQuad(texture.get(), rectQuad(Rect(2 * size, 200, size, size), white));
        return screen.render(list);
    };
    // Two frames make copies at three sizes; the third frame uses all three, the one made first last,
    // and then asks for a fourth size, which evicts that first copy while its quad waits in the batch.
    draw({20, 24, 28});
    draw({20, 24, 28});
    Image image = draw({24, 28, 20, 32});
    for (float size : {20.0f, 24.0f, 28.0f, 32.0f})
        EXPECT_EQ(pixelAt(image, int(2 * size) + 5, 480 - 205), (Color4B{255, 0, 0, 255})) << size;
}

// A picture drawn over others hides them only where it is opaque, at full colour, and drawn after them;
// whatever it leaves uncovered or shows through still comes out.
struct CoverCase {
    const char* name;
    Color4B coverTexel;
    Color4B coverColor;
    Rect coverRect;
    bool coverFirst;
    Vec2 probe;
    Color4B expected;
};

const CoverCase coverCases[] = {
    {"opaque cover hides the quad below", white, white, Rect(90, 90, 60, 60), false, Vec2(120, 120), white},
    {"quad reaching past the cover shows there", white, white, Rect(110, 110, 60, 60), false, Vec2(105, 105),
     red},
    {"quad peeking out by a pixel shows there", white, white, Rect(101, 90, 60, 60), false, Vec2(100, 120),
     red},
    {"quad just inside the cover's edge", white, white, Rect(100, 100, 40, 40), false, Vec2(101, 101), white},
    {"translucent picture shows the quad through",
     {255, 255, 255, 128},
     white,
     Rect(90, 90, 60, 60),
     false,
     Vec2(120, 120),
     {255, 128, 128, 255}},
    {"cover at half opacity shows the quad through",
     white,
     {255, 255, 255, 128},
     Rect(90, 90, 60, 60),
     false,
     Vec2(120, 120),
     {255, 128, 128, 255}},
    {"quad drawn after the cover stays on top", white, white, Rect(90, 90, 60, 60), true, Vec2(120, 120),
     red},
};

TEST_F(SdlRendererTest, APictureDrawnOverOthersHidesOnlyWhatItCovers) {
    for (const CoverCase& test : coverCases) {
        SCOPED_TRACE(test.name);
        OffscreenView screen({320, 480});
        RefPtr<Texture2D> below = Texture2D::createWithImage(solidImage(8, 8, red));
        RefPtr<Texture2D> cover = Texture2D::createWithImage(solidImage(8, 8, test.coverTexel));
        DrawList list;
        if (test.coverFirst)
            list.addQuad(cover.get(), rectQuad(test.coverRect, test.coverColor));
        list.addQuad(below.get(), rectQuad(Rect(100, 100, 40, 40), white));
        // A polygon under the same corner, hidden or shown with the quad.
        list.addPolygon(rectOutline(Rect(100, 100, 8, 8)), red);
        if (!test.coverFirst)
            list.addQuad(cover.get(), rectQuad(test.coverRect, test.coverColor));
        // The first frame uploads the pictures; covers count from the next.
        screen.render(list);
        Color4B actual = pixelAt(screen.render(list), int(test.probe.x), 480 - int(test.probe.y));
        EXPECT_NEAR(actual.r, test.expected.r, 2);
        EXPECT_NEAR(actual.g, test.expected.g, 2);
        EXPECT_NEAR(actual.b, test.expected.b, 2);
    }
}

// A quad that shows a sliver of its picture asks for the whole picture at a huge size. No copy is made
// wider or taller than the screen could show, nor one whose size does not multiply in 64 bits.
TEST_F(SdlRendererTest, AScaledCopyIsNeverLargerThanTheScreenNeeds) {
    const struct {
        const char* name;
        int imageWidth, imageHeight;
        Size quad;
        float uSpan, vSpan;
        bool copied;
    } cases[] = {
        {"a picture drawn at half its size", 40, 40, {20, 20}, 1, 1, true},
        {"a hundred thousand by one", 8, 1, {20, 1}, 20 / 1e5f, 1, false},
        {"a million by one", 8, 1, {20, 1}, 20 / 1e6f, 1, false},
        {"past what 64 bits multiply", 8, 8, {20, 20}, 1e-9f, 1e-9f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenView screen({320, 480});
        RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(c.imageWidth, c.imageHeight, red));
        Rect rect(100, 100, c.quad.width, c.quad.height);
        std::array<Vertex, 4> quad = rectQuad(rect, white);
        quad[0].uv = Vec2(0, c.vSpan);
        quad[1].uv = Vec2(c.uSpan, c.vSpan);
        quad[2].uv = Vec2(c.uSpan, 0);
        DrawList list;
        list.addQuad(texture.get(), quad);
        // A copy is made for a size asked for two frames running.
        screen.render(list);
        Image image = screen.render(list);
        EXPECT_NE(pixelAt(image, 105, 480 - 100 - int(c.quad.height) / 2 - 1), background);
        uint64_t quadPixels = uint64_t(c.quad.width * c.quad.height);
        EXPECT_EQ(screen.target->getRenderer().getScaledCopyPixels(), c.copied ? quadPixels : 0);
    }
}

} // namespace
