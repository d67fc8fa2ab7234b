// What a writer waits for in orvanta-check: one generated script of 40,000 short pages checked the way
// every packaged script is (the game's loader and tag table, the packaged font measuring each line), in
// a resources folder with the packaged masters and fonts. The check must grow with the file.
#include "BenchFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "story/EventScriptCheck.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void checkScriptOfManyPages(benchmark::State& state) {
    constexpr int pageCount = 40000;
    BenchFolder folder("orvanta-bench-check");
    if (!folder.isMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (const char* copied : {"csv", "fonts", "app_fonts"})
        fs::copy(fs::path(ORVANTA_RESOURCES) / copied, fs::path(folder.getPath()) / copied,
                 fs::copy_options::recursive);
    fs::create_directories(fs::path(folder.getPath()) / "events");
    std::ofstream script(fs::path(folder.getPath()) / "events/e1_enter.txt", std::ios::binary);
    for (int page = 0; page < pageCount; ++page)
        script << "<PAGE>\n<SPEAKER=ひかり>\nおはよう\n</PAGE>\n";
    script.close();

    engine::Log::Sink previous = engine::Log::setSink([](const std::string&, const std::string&) {});
    engine::FileUtils::getInstance()->setResourceRoot(folder.getPath());
    EventScriptCheck check;
    size_t problems = 0;
    EventScriptCheck::Counts counts;
    for (auto _ : state)
        problems += check.checkFile("e1_enter.txt", "e1_enter.txt", &counts).size();
    benchmark::DoNotOptimize(problems);
    engine::AutoreleasePool::getInstance().clear();
    engine::Log::setSink(previous);
    state.counters["pages"] = double(counts.pages);
    state.counters["problems"] = double(problems) / double(state.iterations());
}

} // namespace

BENCHMARK(checkScriptOfManyPages)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
