// One whole autoplay, headless from a fresh data folder to the last ending, as `./test` plays it: the
// figure quoted for how long the game takes to prove every route and ending reachable.
#include "BenchFolder.h"
#include "app/CommandLine.h"
#include "app/DesktopRuntime.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void wholeAutoPlay(benchmark::State& state) {
    const BenchFolder folder("orvanta-autoplay-bench");
    if (!folder.isMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Log::Sink previousSink = engine::Log::setSink([](const std::string&, const std::string&) {});
    int iteration = 0;
    for (auto _ : state) {
        CommandLine::Options options;
        options.autoplay = true;
        options.seed = state.range(0);
        options.dataDir = folder.getPath() + "/data" + std::to_string(iteration++);
        DesktopRuntime runtime(options);
        if (runtime.run() != 0) {
            state.SkipWithError("the autoplay did not reach everything");
            break;
        }
    }
    engine::Log::setSink(previousSink);
}

} // namespace

BENCHMARK(wholeAutoPlay)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
