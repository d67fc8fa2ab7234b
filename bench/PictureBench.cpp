// Decoding the main scene's largest pictures from their packaged bytes: the quick reader PngCodec tries
// first, against libpng alone on the same bytes. The bytes are read once; only the decode is timed.
#include "engine/io/PngCodec.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A bitmap-font page (grey with alpha, mostly paeth rows), a background (RGBA, average rows) and a
// stage picture (palette).
const char* const pictures[] = {"app_fonts/tm_font_0.png", "Images/bottom_tab/bottom_tab_bg.png",
                                "Images/game/stage/s1_daiza.png"};

std::vector<uint8_t> readPicture(size_t index) {
    std::ifstream in(std::string(ORVANTA_RESOURCES) + "/" + pictures[index], std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void decodePicture(benchmark::State& state, bool libpngOnly) {
    std::vector<uint8_t> bytes = readPicture(size_t(state.range(0)));
    state.SetLabel(pictures[state.range(0)]);
    for (auto _ : state) {
        engine::Image image;
        bool ok = libpngOnly ? engine::PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), image)
                             : engine::PngCodec::decode(bytes, image);
        if (!ok) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.rgba.data());
    }
}

void decodeQuick(benchmark::State& state) {
    decodePicture(state, false);
}

void decodeWithLibpng(benchmark::State& state) {
    decodePicture(state, true);
}

} // namespace

BENCHMARK(decodeQuick)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeWithLibpng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
