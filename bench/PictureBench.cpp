// Decoding the main scene's largest pictures from their packaged bytes: the quick reader PngCodec tries
// first, against libpng alone on the same bytes, and against WebP made from the same pixels (what the
// web build carries; the desktop keeps PNG unless WebP is also as quick here). The bytes are read once;
// only the decode is timed, and each case reports its file's size.
#include "engine/io/PngCodec.h"
#include "engine/io/WebpCodec.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <webp/encode.h>

namespace {

// A bitmap-font page (grey with alpha, mostly paeth rows), a background (RGBA, average rows) and a
// stage picture (palette).
const char* const pictures[] = {"app_fonts/tm_font_0.png", "Images/bottom_tab/bottom_tab_bg.png",
                                "Images/game/stage/s1_daiza.png"};

std::vector<uint8_t> readPicture(size_t index) {
    std::ifstream in(std::string(ORVANTA_RESOURCES) + "/" + pictures[index], std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The picture as WebP: lossless, or lossy at quality 90 as the web build may carry a painted picture.
std::vector<uint8_t> readAsWebp(size_t index, bool lossy) {
    std::vector<uint8_t> png = readPicture(index);
    engine::Image image;
    if (!engine::PngCodec::decode(png, image))
        return {};
    uint8_t* output = nullptr;
    const int stride = image.width * 4;
    size_t size = lossy
                      ? WebPEncodeRGBA(image.rgba.data(), image.width, image.height, stride, 90, &output)
                      : WebPEncodeLosslessRGBA(image.rgba.data(), image.width, image.height, stride, &output);
    std::vector<uint8_t> bytes(output, output + size);
    WebPFree(output);
    return bytes;
}

void decodePicture(benchmark::State& state, bool libpngOnly) {
    std::vector<uint8_t> bytes = readPicture(size_t(state.range(0)));
    state.SetLabel(pictures[state.range(0)]);
    state.counters["bytes"] = double(bytes.size());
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

void decodeWebp(benchmark::State& state, bool lossy) {
    std::vector<uint8_t> bytes = readAsWebp(size_t(state.range(0)), lossy);
    state.SetLabel(pictures[state.range(0)]);
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        engine::Image image;
        if (!engine::WebpCodec::decode(bytes.data(), bytes.size(), image)) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.rgba.data());
    }
}

void decodeWebpLossless(benchmark::State& state) {
    decodeWebp(state, false);
}

void decodeWebpLossy(benchmark::State& state) {
    decodeWebp(state, true);
}

} // namespace

BENCHMARK(decodeQuick)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeWithLibpng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeWebpLossless)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// The stage picture only: the font page and the interface stay lossless.
BENCHMARK(decodeWebpLossy)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
