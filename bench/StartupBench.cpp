// Start-up of the desktop program, headless, to its first drawn frame: the checks of the resources and
// data folders, the desktop services, the game's launch (first-run defaults, masters, root scene) and
// one 540 × 960 frame drawn off screen. The shutdown after it is not timed.
#include "BenchFolder.h"
#include "app/CommandLine.h"
#include "app/DesktopRuntime.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;

// One start-up in a data folder that is fresh (a first run) or kept from the last iteration.
void startupToFirstFrame(benchmark::State& state, bool firstRun) {
    const BenchFolder folder("orvanta-startup");
    if (!folder.isMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The game's log lines would drown the figures.
    engine::Log::Sink previousSink = engine::Log::setSink([](const std::string&, const std::string&) {});

    int iteration = 0;
    for (auto _ : state) {
        CommandLine::Options options;
        options.headless = true;
        options.frames = 1;
        options.dataDir =
            folder.getPath() + "/data" + (firstRun ? std::to_string(iteration++) : std::string());
        DesktopRuntime runtime(options);
        SteadyClock::time_point start = SteadyClock::now();
        SteadyClock::time_point firstFrame = start;
        runtime.setFrameObserver([&firstFrame](uint64_t) { firstFrame = SteadyClock::now(); });
        if (runtime.run() != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
    }

    engine::Log::setSink(previousSink);
}

void firstRunToFirstFrame(benchmark::State& state) {
    startupToFirstFrame(state, true);
}

void laterRunToFirstFrame(benchmark::State& state) {
    startupToFirstFrame(state, false);
}

} // namespace

BENCHMARK(firstRunToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(laterRunToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
