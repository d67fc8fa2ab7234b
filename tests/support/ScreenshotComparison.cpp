/*
 * Checks a rendered picture against a reference PNG. expectMatchesScreenshot either rewrites the
 * reference and skips, or loads it, has compareScreenshots count the differing pixels and draw the
 * diff, and lets matches decide. On a mismatch the pictures are written before the failure is
 * reported, so the message can point to them.
 */
#include "support/ScreenshotComparison.h"

#include "engine/io/PngCodec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using engine::Image;
using engine::PngCodec;
namespace fs = std::filesystem;

namespace testing_support {

// The limit is rounded down: a 320 by 480 picture may have 307 mismatched pixels (307.2), and one
// of fewer than 500 pixels none.
bool ScreenshotComparison::matches(const Image& image) const {
    return sameSize && mismatched <= int(maxMismatchedShare * image.width * image.height);
}

ScreenshotComparison compareScreenshots(const Image& actual, const Image& expected) {
    ScreenshotComparison result;
    result.sameSize = actual.width == expected.width && actual.height == expected.height;
    // The loop below uses one index for both pictures, so different sizes must return first, with
    // an empty diff and zero counts.
    if (!result.sameSize)
        return result;
    result.diff = expected;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int largest = 0;
        // Only red, green and blue are compared; a difference in alpha alone goes unnoticed.
        for (size_t channel = 0; channel < 3; ++channel)
            largest =
                std::max(largest, std::abs(int(actual.rgba[i + channel]) - int(expected.rgba[i + channel])));
        result.largestDifference = std::max(result.largestDifference, largest);
        uint8_t* d = &result.diff.rgba[i];
        if (largest > channelTolerance) {
            ++result.mismatched;
            // A difference of 7 gives red 135, and 127 or more gives the full 255.
            d[0] = uint8_t(std::min(255, 128 + largest)), d[1] = 0, d[2] = 0;
        } else {
            // Dividing the sum by 9 gives a third of the average, so white becomes 85 and stays
            // darker than any red mark.
            uint8_t grey = uint8_t((int(d[0]) + d[1] + d[2]) / 9);
            d[0] = d[1] = d[2] = grey;
        }
        d[3] = 255;
    }
    return result;
}

bool isUpdatingScreenshots() {
    const char* update = std::getenv("ORVANTA_UPDATE_SCREENSHOTS");
    return update && std::string(update) == "1";
}

bool loadScreenshot(const std::string& path, Image& image) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return PngCodec::decode(bytes, image);
}

void expectMatchesScreenshot(const Image& actual, const std::string& name, const std::string& referenceFolder,
                             const std::string& defaultOutputFolder) {
    std::string referencePath = referenceFolder + "/" + name + ".png";
    if (isUpdatingScreenshots()) {
        // Both macros return from this function only, so the calling test carries on after the
        // call unless it checks for itself.
        ASSERT_TRUE(PngCodec::writeFile(actual, referencePath));
        GTEST_SKIP() << "wrote " << referencePath << ": look at it before committing";
    }
    Image expected;
    bool loaded = loadScreenshot(referencePath, expected);
    ScreenshotComparison comparison = loaded ? compareScreenshots(actual, expected) : ScreenshotComparison{};
    if (loaded && comparison.matches(actual))
        return;

    const char* configured = std::getenv("ORVANTA_TEST_OUTPUT");
    // An empty variable counts as unset.
    std::string outputFolder = configured && *configured ? configured : defaultOutputFolder;
    fs::create_directories(outputFolder);
    std::string actualPath = outputFolder + "/" + name + "-actual.png";
    std::string diffPath = outputFolder + "/" + name + "-diff.png";
    PngCodec::writeFile(actual, actualPath);
    if (!loaded) {
        ADD_FAILURE() << "no reference " << referencePath
                      << " (run with ORVANTA_UPDATE_SCREENSHOTS=1 to make it)"
                      << "; actual picture: " << actualPath;
        return;
    }
    if (comparison.sameSize)
        PngCodec::writeFile(comparison.diff, diffPath);
    ADD_FAILURE() << name << " differs from " << referencePath << ": " << comparison.mismatched
                  << " pixels off by more than " << channelTolerance << " (largest "
                  << comparison.largestDifference << ")" << (comparison.sameSize ? "" : ", size differs")
                  << "\n  actual: " << actualPath << "\n  diff:   " << diffPath;
}

} // namespace testing_support
