// The main scene's costs on route 0 with the packaged masters and pictures, on a manual clock at
// 540 × 960: one ordinary frame (six members, the crowd, six floating materials, the status bar), the
// worst frame (a boost refilling all six places, each spawn writing the store), start-up from loading
// the masters to the first frame drawn off screen, and whole frames drawn off screen with SDL's software
// renderer: the stage alone, and the time line and the replay list over it with every route found; and
// the stage in a window of the display in $DISPLAY (skipped without one), presented every frame.
#include "BenchFolder.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "engine/sdl/SdlWindow.h"
#include "framework/BaseScene.h"
#include "game/GameMainScene.h"
#include "story/EventSelectView.h"
#include "timetravel/InfoView.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The root's place: it hears the scene's reports and shows nothing.
class QuietParent : public BaseScene {
public:
    static QuietParent* create() {
        auto* parent = new QuietParent();
        parent->BaseScene::setUp(parent);
        parent->autorelease();
        return parent;
    }
};

void storeInt(const std::string& key, int value) {
    Variant stored(value);
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
}

void storeTime(const std::string& key, uint32_t seconds) {
    Variant stored(VelmUtil::createTimeString(seconds));
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_TEXT);
}

// A private data folder with a player past the first run on route 0, the packaged resources, and a
// headless director on a manual clock. Everything is dropped when it goes.
class BenchStage {
public:
    BenchStage() {
        previousSink = engine::Log::setSink([](const std::string&, const std::string&) {});
        engine::DataFolder::setOverride(folder.getPath());
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_RESOURCES);
        engine::Director::destroyInstance();
        director = engine::Director::getInstance();
        director->setClock(&clock);
        engine::GLView* view = engine::GLView::createWithFrameSize("bench", {540, 960});
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
        director->runWithScene(engine::Scene::create());
        storeInt(SavedKeyTable::getText(SavedKey::GAME_INIT), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 1);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 1), 1);
        GameRandom::seed(8);
    }

    ~BenchStage() {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        VelmGlobalData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFontConfiguration::removeCachedConfigurations();
        engine::DataFolder::setOverride("");
        engine::Log::setSink(previousSink);
    }

    // A new main scene in place of the last one, set up as the root sets up its child.
    GameMainScene* showScene() {
        engine::Scene* running = director->getRunningScene();
        running->removeAllChildren();
        QuietParent* parent = QuietParent::create();
        running->addChild(parent);
        auto* scene = new GameMainScene();
        scene->setUp(parent);
        scene->autorelease();
        parent->addChild(scene);
        scene->setPosition(engine::Vec2(0, 0));
        return scene;
    }

    void stepFrame() {
        clock.advance(1.0 / 60);
        director->mainLoop();
    }

    uint32_t now() const { return uint32_t(clock.getWallSeconds()); }

    engine::ManualClock clock;
    engine::Director* director = nullptr;

private:
    BenchFolder folder{"orvanta-mainbench"};
    engine::Log::Sink previousSink;
};

void mainSceneFrameStep(benchmark::State& state) {
    BenchStage stage;
    storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), 0);
    stage.showScene();
    // The field fills on the first frame; the white cover and the fade-ins end within half a second.
    for (int frame = 0; frame < 30; ++frame)
        stage.stepFrame();
    for (auto _ : state)
        stage.stepFrame();
}

void mainSceneBoostRefillFrame(benchmark::State& state) {
    BenchStage stage;
    for (auto _ : state) {
        // An empty field, the last spawn a second ago and a boost running: the next frame spawns six.
        std::vector<std::string> empty;
        VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::ACTIVE_MATERIAL_LIST), &empty,
                                        VelmUtil::KIND_TEXT_LIST);
        storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), stage.now() - 1);
        storeTime(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP), stage.now() + 4);
        stage.showScene();
        SteadyClock::time_point start = SteadyClock::now();
        stage.stepFrame();
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - start).count());
    }
}

// Every frame of the stage from now on drawn off screen at 540 × 960 with SDL's software renderer;
// null when there is no such target.
std::unique_ptr<engine::SdlOffscreenTarget> drawOffScreen(BenchStage& stage) {
    std::unique_ptr<engine::SdlOffscreenTarget> target = engine::SdlOffscreenTarget::create(540, 960);
    if (target)
        stage.director->setFrameRenderer([target = target.get(), &stage](const engine::DrawList& list) {
            target->renderFrame(list, *stage.director->getOpenGLView());
        });
    return target;
}

void mainSceneStartup(benchmark::State& state) {
    BenchStage stage;
    std::unique_ptr<engine::SdlOffscreenTarget> target = drawOffScreen(stage);
    if (!target) {
        state.SkipWithError("no off-screen target");
        return;
    }
    storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), stage.now());
    for (auto _ : state) {
        // Cold: the masters, pictures and fonts load again. Dropping the last run's is not timed.
        state.PauseTiming();
        VelmGlobalData::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFontConfiguration::removeCachedConfigurations();
        state.ResumeTiming();
        VelmGlobalData::sharedManager();
        stage.showScene();
        stage.stepFrame();
    }
}

// A window over the stage, as the bottom tab opens it.
enum class Screen { Stage, TimeLine, ReplayList };

void drawnFrame(benchmark::State& state, Screen screen) {
    BenchStage stage;
    std::unique_ptr<engine::SdlOffscreenTarget> target = drawOffScreen(stage);
    if (!target) {
        state.SkipWithError("no off-screen target");
        return;
    }
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getRouteTable())
        VelmGlobalData::setRoute(VelmUtil::getColumnInt(row, 0));
    storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), 0);
    GameMainScene* scene = stage.showScene();
    auto* parent = static_cast<QuietParent*>(scene->getParent());
    Variant unused(0);
    if (screen == Screen::TimeLine)
        parent->addChild(InfoView::createWithParamParent(nullptr, parent));
    else if (screen == Screen::ReplayList)
        parent->addChild(EventSelectView::createWithParamParent(&unused, parent));
    // Past the fades, the opening scroll and the first copies of resized pictures.
    for (int frame = 0; frame < 60; ++frame)
        stage.stepFrame();
    for (auto _ : state)
        stage.stepFrame();
    stage.director->setFrameRenderer(nullptr);
}

void stageFrameInAWindow(benchmark::State& state) {
    BenchStage stage;
    engine::SdlWindow::Settings settings;
    settings.width = 540;
    settings.height = 960;
    settings.vsync = false;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(settings);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    window->attachView(stage.director->getOpenGLView());
    stage.director->setFrameRenderer([&window](const engine::DrawList& list) {
        window->renderFrame(list, engine::Color4B{0, 0, 0, 255});
    });
    storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), 0);
    stage.showScene();
    auto frame = [&] {
        window->pumpEvents();
        stage.stepFrame();
        window->present();
    };
    for (int i = 0; i < 60; ++i)
        frame();
    for (auto _ : state)
        frame();
    stage.director->setFrameRenderer(nullptr);
}

void stageFrameDrawn(benchmark::State& state) {
    drawnFrame(state, Screen::Stage);
}

void timeLineFrameDrawn(benchmark::State& state) {
    drawnFrame(state, Screen::TimeLine);
}

void replayListFrameDrawn(benchmark::State& state) {
    drawnFrame(state, Screen::ReplayList);
}

} // namespace

BENCHMARK(stageFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(stageFrameInAWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(timeLineFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(replayListFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(mainSceneFrameStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(mainSceneBoostRefillFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Wall time both; the CPU column the main thread's, then the whole process's (the decoding workers too).
BENCHMARK(mainSceneStartup)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(mainSceneStartup)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
