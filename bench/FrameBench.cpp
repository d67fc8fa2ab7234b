// The per-frame cost of a busy scene: 300 sprites and labels, each running actions, stepped by the
// director on a manual clock (timers, actions, the visit that builds the draw list).
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int nodeCount = 300;
// Long enough that no action finishes while the benchmark runs.
constexpr float actionSeconds = 100000;

Texture2D* createTexture() {
    Image image;
    image.width = 32;
    image.height = 32;
    image.rgba.assign(size_t(image.width) * image.height * 4, 200);
    return Texture2D::createWithImage(std::move(image));
}

Node* createNode(int index, Texture2D* texture) {
    Node* node;
    if (index % 3 == 2)
        node = Label::createWithSystemFont("ファン " + std::to_string(index), "HiraKakuProN-W6", 12);
    else
        node = Sprite::createWithTexture(texture);
    node->setPosition(float(index % 20) * 16, float(index / 20) * 30);
    node->runAction(Spawn::create({MoveTo::create(actionSeconds, {320, 480}),
                                   Sequence::create({FadeTo::create(actionSeconds, 0)}),
                                   ScaleTo::create(actionSeconds, 3)}));
    return node;
}

void frameStepOf300Nodes(benchmark::State& state) {
    ManualClock clock;
    Director* director = Director::getInstance();
    director->setClock(&clock);
    GLView* view = GLView::createWithFrameSize("bench", {1080, 1920});
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Texture2D* texture = createTexture();
    for (int index = 0; index < nodeCount; ++index)
        scene->addChild(createNode(index, texture));
    clock.advance(1.0 / 60);
    director->mainLoop(); // lays out the labels' glyphs once

    for (auto _ : state) {
        clock.advance(1.0 / 60);
        director->mainLoop();
    }
    state.counters["draw_commands"] = double(director->getDrawList().getCommands().size());
    Director::destroyInstance();
}

} // namespace

BENCHMARK(frameStepOf300Nodes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
