// The story's costs a writer and a player feel: reading every packaged script (the file read, the cut
// into pages and the tag tokens of every tag line), cutting one very long generated script (the loader
// must grow with the file, not with its square), and one page flip of the event player on the prologue
// (the tap, the page's tags applied to the stage and its text laid out), timed alone without the frames
// between taps.
#include "BenchFolder.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "framework/AlphaLayer.h"
#include "story/EventScript.h"
#include "story/EventTagParser.h"
#include "story/TextEventView.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;

void parseEveryPackagedScript(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORVANTA_ROOT "/resources");
    std::vector<std::string> names = files->listFiles("events");
    size_t tokens = 0;
    for (auto _ : state) {
        for (const std::string& path : names) {
            EventScript script = EventScript::createFromFile(path.substr(path.find('/') + 1));
            for (const auto& [number, page] : script.getPages())
                for (const EventScript::Line& line : page.lines)
                    if (EventTagParser::findTag(line.text) != EventTagParser::Tag::TEXT)
                        tokens += EventTagParser::parseTokens(line.text).size();
        }
    }
    benchmark::DoNotOptimize(tokens);
    state.counters["scripts"] = double(names.size());
}

void loadScriptOfManyPages(benchmark::State& state) {
    constexpr int pageCount = 40000;
    std::string text;
    for (int page = 0; page < pageCount; ++page)
        text += "<PAGE>\n<SPEAKER=ひかり>\nおはよう\n</PAGE>\n";
    int pagesLoaded = 0;
    for (auto _ : state)
        pagesLoaded = EventScript::createFromText(text).getPageCount();
    benchmark::DoNotOptimize(pagesLoaded);
    state.counters["pages"] = double(pagesLoaded);
}

// The event view's parent; it ignores the finish.
class BenchParent : public AlphaLayer, public VelmCallBack {
public:
    static BenchParent* create() {
        auto* parent = new BenchParent();
        parent->autorelease();
        return parent;
    }
    void eventFromView(const char*, void*) override {}
};

TextEventView* openPrologue(BenchParent* parent) {
    Variant type(2);
    Variant name("e0_enter.txt");
    Variant wait(0.0);
    Variant removeByParent(true);
    ViewParamMap params{{"eventType", &type},
                        {"eventFileName", &name},
                        {"touchWaitTime", &wait},
                        {"isRemoveByParent", &removeByParent}};
    TextEventView* view = TextEventView::createWithParamParent(&params, parent);
    parent->addChild(view);
    return view;
}

void pageFlipOfThePrologue(benchmark::State& state) {
    const BenchFolder folder("orvanta-story-bench");
    if (!folder.isMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Log::Sink previousSink = engine::Log::setSink([](const std::string&, const std::string&) {});
    engine::DataFolder::setOverride(folder.getPath());
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_ROOT "/resources");
    engine::ManualClock clock;
    engine::Director* director = engine::Director::getInstance();
    director->setClock(&clock);
    engine::GLView* view = engine::GLView::createWithFrameSize("bench", {1080, 1920});
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    BenchParent* parent = BenchParent::create();
    scene->addChild(parent);
    auto stepFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(1.0 / 60);
            director->mainLoop();
        }
    };

    TextEventView* event = openPrologue(parent);
    const int pageCount = event->getScript().getPageCount();
    int flips = 0;
    for (auto _ : state) {
        // Past the page wait and the fades of the last flip; at the last page, the event from the start.
        stepFrames(20);
        while (event->getChildByTag(TextEventView::curtainTag))
            stepFrames(10); // a scene change holds the pages for 2 s
        if (event->getCurrentPage() >= pageCount) {
            event->removeFromParent();
            event = openPrologue(parent);
            stepFrames(20);
        }
        SteadyClock::time_point start = SteadyClock::now();
        director->getEventDispatcher()->dispatchTouchBegan(0, {160, 300});
        director->getEventDispatcher()->dispatchTouchEnded(0, {160, 300});
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - start).count());
        flips += event->getCurrentPage() > 1 ? 1 : 0;
    }
    state.counters["flips"] = double(flips);

    engine::Director::destroyInstance();
    VelmGlobalData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::DataFolder::setOverride("");
    engine::Log::setSink(previousSink);
}

} // namespace

BENCHMARK(parseEveryPackagedScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadScriptOfManyPages)->Unit(benchmark::kMillisecond);
BENCHMARK(pageFlipOfThePrologue)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
