// What the time travel costs a frame of the main scene: one frame of the warp effect (kind 1, the noise,
// the three texts and the step logic, with the director's frame), and building the information window
// over a time line of 40 found routes (creation and its first frame). Then the time line of a hundred
// times the packaged story (1,405 found routes): opening it, and one of its frames drawn off screen at
// 540 × 960. All run on the packaged pictures and fonts with generated masters, in a private data
// folder, on a manual clock.
#include "BenchFolder.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/base/Variant.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "timetravel/InfoView.h"
#include "timetravel/TimeLineView.h"
#include "timetravel/TimeTravelEffectView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int routeCount = 40;
// A hundred times the packaged story's ordinary routes.
constexpr int largeRouteCount = 1405;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Ordinary routes in a chain, each with three branches (the third leading to an ending, whose id
// follows theirs).
void writeMasters(const fs::path& resources, int count) {
    const std::string ending = std::to_string(std::max(count, 100) + 1);
    std::string routes;
    std::string stages;
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        routes += std::to_string(i) + "," + std::to_string(2000 + i) + ",路" + std::to_string(i) + ",第" +
                  std::to_string(i) + "の世界線,0,0\n";
        const std::string route = std::to_string(i);
        stages += std::to_string(3 * i + 1) + ",1," + route + "," + std::to_string(next) + ",0-10,進む,0\n";
        stages += std::to_string(3 * i + 2) + ",1," + route + "," + std::to_string((i + 2) % count) +
                  ",11-20,跳ぶ,0\n";
        stages += std::to_string(3 * i + 3) + ",1," + route + "," + ending + ",21-30,終える,0\n";
    }
    routes += ending + ",2100,終幕,静かな終幕,0,1\n";
    writeFile(resources / "csv/route_master.csv", routes);
    writeFile(resources / "csv/stage_master.csv", stages);
    for (const char* name : {"product", "material", "tutorial"})
        writeFile(resources / ("csv/" + std::string(name) + "_master.csv"), "1,x,0,0,0,0,0,0,0\n");
}

// The packaged pictures and fonts under the private resources folder, by hard links (copies where
// links cannot be made): the resources folder may not reach outside itself.
void linkPackaged(const fs::path& resources) {
    const fs::path source = ORVANTA_RESOURCES;
    for (const char* folder : {"Images", "app_fonts", "fonts"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path target = resources / fs::relative(entry.path(), source);
            fs::create_directories(target.parent_path());
            std::error_code error;
            fs::create_hard_link(entry.path(), target, error);
            if (error)
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
}

// A director of the frame's size on a manual clock over the private folders, every route found;
// removed with them at the end.
class TravelWorld {
public:
    explicit TravelWorld(int count = routeCount, Size frame = Size(1080, 1920)) {
        const fs::path resources = fs::path(root) / "resources";
        writeMasters(resources, count);
        linkPackaged(resources);
        fs::create_directories(fs::path(root) / "data");
        DataFolder::setOverride((fs::path(root) / "data").string());
        FileUtils::getInstance()->setResourceRoot(resources.string());
        Director* director = Director::getInstance();
        director->setClock(&clock);
        GLView* view = GLView::createWithFrameSize("bench", frame);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        director->startAnimation();
        VelmGlobalData::sharedManager();
        for (int i = 0; i < count; ++i)
            VelmGlobalData::setRoute(i);
    }
    ~TravelWorld() {
        Director::getInstance()->setFrameRenderer(nullptr);
        VelmGlobalData::destroyInstance();
        Director::destroyInstance();
        UserDefault::destroyInstance();
        DataFolder::setOverride("");
    }

    void frame() {
        clock.advance(1.0 / 60);
        Director::getInstance()->mainLoop();
    }

    // Every frame from now on is drawn off screen with SDL's software renderer; false without a target.
    bool drawFrames() {
        Director* director = Director::getInstance();
        Size size = director->getOpenGLView()->getFrameSize();
        target = SdlOffscreenTarget::create(int(size.width), int(size.height));
        if (!target)
            return false;
        director->setFrameRenderer([this, director](const DrawList& list) {
            target->renderFrame(list, *director->getOpenGLView());
        });
        return true;
    }

    ManualClock clock;
    Scene* scene = nullptr;

private:
    BenchFolder folder{"orvanta-bench"};
    const std::string root = folder.getPath();
    std::unique_ptr<SdlOffscreenTarget> target;
};

void warpFrameOfKindOne(benchmark::State& state) {
    TravelWorld world;
    Variant kind(1);
    TimeTravelEffectView* view = nullptr;
    for (auto _ : state) {
        if (!view || view->getPhase() == TimeTravelEffectView::phaseFinishing) {
            // A finished warp (or none yet) gives way to a fresh one, outside the measured frames.
            state.PauseTiming();
            if (view)
                view->removeFromParent();
            VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), &kind,
                                            VelmUtil::KIND_INTEGER);
            view = TimeTravelEffectView::createWithParamParent(&kind, nullptr);
            world.scene->addChild(view);
            if (!view->getChildByTag(TimeTravelEffectView::noiseTag) ||
                !view->getChildByTag(TimeTravelEffectView::firstLabelTag)) {
                state.SkipWithError("the noise picture or the font did not load");
                break;
            }
            state.ResumeTiming();
        }
        world.frame();
        view->onFrameCallBack(world.clock.getSeconds());
    }
}
BENCHMARK(warpFrameOfKindOne)->Unit(benchmark::kMicrosecond);

// Each iteration makes the view on the middle route and draws its first frame; closing it is not timed.
void timeOpeningAndFirstFrame(benchmark::State& state, TravelWorld& world, int routes,
                              const std::function<engine::Node*()>& create) {
    Variant current(routes / 2);
    VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), &current,
                                    VelmUtil::KIND_INTEGER);
    for (auto _ : state) {
        engine::Node* view = create();
        world.scene->addChild(view);
        world.frame();
        state.PauseTiming();
        view->removeFromParent();
        world.frame();
        state.ResumeTiming();
    }
}

void informationWindowWithFortyRoutes(benchmark::State& state) {
    TravelWorld world;
    timeOpeningAndFirstFrame(state, world, routeCount,
                             [] { return InfoView::createWithParamParent(nullptr, nullptr); });
}
BENCHMARK(informationWindowWithFortyRoutes)->Unit(benchmark::kMicrosecond);

void timeLineOpeningOfAHundredTimesTheStory(benchmark::State& state) {
    TravelWorld world(largeRouteCount, Size(540, 960));
    timeOpeningAndFirstFrame(state, world, largeRouteCount,
                             [] { return TimeLineView::createWithParamParent(nullptr, nullptr); });
}
BENCHMARK(timeLineOpeningOfAHundredTimesTheStory)->Unit(benchmark::kMillisecond);

void timeLineFrameOfAHundredTimesTheStory(benchmark::State& state) {
    TravelWorld world(largeRouteCount, Size(540, 960));
    if (!world.drawFrames()) {
        state.SkipWithError("no off-screen target");
        return;
    }
    Variant current(largeRouteCount / 2);
    VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), &current,
                                    VelmUtil::KIND_INTEGER);
    world.scene->addChild(TimeLineView::createWithParamParent(nullptr, nullptr));
    // Past the fade and the opening scroll.
    for (int frame = 0; frame < 60; ++frame)
        world.frame();
    for (auto _ : state)
        world.frame();
}
BENCHMARK(timeLineFrameOfAHundredTimesTheStory)->Unit(benchmark::kMillisecond);

} // namespace
