// Software rendering of one 540 × 960 frame by the SDL backend: a 300-node scene of sprites and labels
// (two thirds sprites, some turned and tinted, one third Japanese labels) over a full-screen backdrop,
// drawn off screen the way headless screenshots are. As in the game, pictures are made for a
// 1080-pixel-wide phone (3.375 pixels a point), so on this frame they are drawn at half size.
#include "core/GameRandom.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlOffscreenTarget.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr int nodeCount = 300;
constexpr float contentScale = 3.375f;
constexpr int texturePixels = 108; // 32 points

// A disc with a soft edge: partly transparent, like most of the game's pictures.
Texture2D* createTexture(Color4B color) {
    const int size = texturePixels;
    Image image{size, size, engine::PixelBytes(size_t(size) * size * 4, 0)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) - float(size - 1) / 2, dy = float(y) - float(size - 1) / 2;
            float edge = float(size) / 2 - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &image.rgba[size_t(y * size + x) * 4];
            p[0] = color.r, p[1] = color.g, p[2] = color.b;
            p[3] = uint8_t(edge <= 0 ? 0 : edge >= 2 ? 255 : int(edge * 127));
        }
    return Texture2D::createWithImage(std::move(image));
}

// The director on a manual clock with a 540 × 960 frame and the scene built once.
struct RenderedScene {
    ManualClock clock;
    std::unique_ptr<SdlOffscreenTarget> target = SdlOffscreenTarget::create(540, 960);

    RenderedScene() {
        Director* director = Director::getInstance();
        director->setClock(&clock);
        director->setContentScaleFactor(contentScale);
        GLView* view = GLView::createWithFrameSize("bench", {540, 960});
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
        Scene* scene = Scene::create();
        director->runWithScene(scene);

        DrawNode* backdrop = DrawNode::create();
        backdrop->drawSolidRect(Vec2(0, 0), Vec2(320, 480), Color4F{0.05f, 0.25f, 0.18f, 1});
        scene->addChild(backdrop);
        Texture2D* textures[] = {createTexture({255, 120, 180, 255}), createTexture({255, 255, 255, 255}),
                                 createTexture({120, 200, 255, 255})};
        GameRandom::seed(5);
        for (int index = 0; index < nodeCount; ++index) {
            Node* node;
            if (index % 3 == 2) {
                node = Label::createWithSystemFont("ファン " + std::to_string(index * 37), "HiraKakuProN-W6",
                                                   12);
            } else {
                node = Sprite::createWithTexture(textures[index % 3]);
                if (index % 4 == 0)
                    node->setRotation(float(GameRandom::next() % 360));
                if (index % 5 == 0)
                    node->setColor(Color3B{255, 200, 80});
            }
            node->setPosition(float(25 + GameRandom::next() % 270), float(GameRandom::next() % 480));
            scene->addChild(node);
        }
        director->setFrameRenderer([this, view](const DrawList& list) {
            target->renderFrame(list, *view, Color4B{0, 0, 0, 255});
        });
        step(); // lays out the glyphs and uploads every texture once
    }
    ~RenderedScene() { Director::destroyInstance(); }

    void step() {
        clock.advance(1.0 / 60);
        Director::getInstance()->mainLoop();
    }
};

// The whole frame: scheduler, scene visit into the draw list, clearing and drawing it.
void wholeFrameOf300Nodes(benchmark::State& state) {
    RenderedScene scene;
    for (auto _ : state)
        scene.step();
    state.counters["commands"] = double(Director::getInstance()->getDrawList().getCommands().size());
}
BENCHMARK(wholeFrameOf300Nodes)->Unit(benchmark::kMillisecond);

// The backend alone, drawing the same list again.
void drawingTheListOf300Nodes(benchmark::State& state) {
    RenderedScene scene;
    Director::getInstance()->setFrameRenderer(nullptr);
    scene.step(); // a list whose textures stay alive: the scene holds them
    const DrawList& list = Director::getInstance()->getDrawList();
    GLView* view = Director::getInstance()->getOpenGLView();
    for (auto _ : state)
        scene.target->renderFrame(list, *view, Color4B{0, 0, 0, 255});
}
BENCHMARK(drawingTheListOf300Nodes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
