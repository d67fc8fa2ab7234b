// Write-and-flush latency of the settings store against a whole-file XML store, the way simple engines
// keep settings. Files go to a fresh folder under the temporary folder ($TMPDIR): it should be on a real
// disk, since on tmpfs an fsync costs nothing and the baseline looks far better than it would on a device.

#include "bench/XmlSettingsBaseline.h"
#include "engine/io/UserDefault.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The settings a game keeps besides the one being written: a mix of counters and short texts.
const int otherSettingCount = 50;
// Writes between two checkpoints: a few seconds of a busy game.
const int checkpointInterval = 200;

fs::path createBenchFolder(const char* name) {
    fs::path folder = fs::temp_directory_path() / ("orvanta-bench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

template <typename Store> void fillOtherSettings(Store& store) {
    for (int i = 0; i < otherSettingCount; ++i) {
        if (i % 2 == 0)
            store.setIntegerForKey("SAVED_KEY_COUNTER_" + std::to_string(i), i * 1000);
        else
            store.setStringForKey("SAVED_KEY_TEXT_" + std::to_string(i),
                                  "route " + std::to_string(i) + " cleared");
    }
}

void runStoreWrites(benchmark::State& state, bool synchronousFull) {
    const fs::path folder = createBenchFolder(synchronousFull ? "store-full" : "store");
    engine::UserDefault::setSynchronousFull(synchronousFull);
    {
        std::unique_ptr<engine::UserDefault> store =
            engine::UserDefault::openAt((folder / "settings.sqlite3").string());
        engine::UserDefault::setSynchronousFull(false);
        if (!store->isPersistent()) {
            state.SkipWithError("the store could not open its file");
            return;
        }
        fillOtherSettings(*store);
        store->checkpoint();
        const std::string key = "SAVED_KEY_FUEL";
        int value = 0;
        for (auto _ : state) {
            store->setIntegerForKey(key, ++value);
            // The program checkpoints every few seconds off the frame path; so does the loop, untimed.
            if (value % checkpointInterval == 0) {
                state.PauseTiming();
                store->checkpoint();
                state.ResumeTiming();
            }
        }
    }
    fs::remove_all(folder);
}

void benchmarkStoreWriteAndFlush(benchmark::State& state) {
    runStoreWrites(state, false);
}

void benchmarkStoreWriteAndFlushSynchronousFull(benchmark::State& state) {
    runStoreWrites(state, true);
}

void benchmarkXmlBaselineWriteAndFlush(benchmark::State& state) {
    const fs::path folder = createBenchFolder("xml");
    {
        XmlSettingsBaseline store((folder / "settings.xml").string());
        fillOtherSettings(store);
        const std::string key = "SAVED_KEY_FUEL";
        int value = 0;
        for (auto _ : state) {
            store.setIntegerForKey(key, ++value);
            if (!store.flush()) {
                state.SkipWithError("the XML file could not be written");
                break;
            }
        }
    }
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(benchmarkStoreWriteAndFlush)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(benchmarkStoreWriteAndFlushSynchronousFull)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(benchmarkXmlBaselineWriteAndFlush)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
