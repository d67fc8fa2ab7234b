#pragma once

#include "engine/render/Texture2D.h"

#include <string>

namespace testing_support {

// Off-screen renders against committed reference pictures. A pixel matches when no channel is off by
// more than `channelTolerance` (FreeType and SDL's blitters may round antialiased edges a little
// differently on another machine); a picture matches when at most `maxMismatchedShare` of its pixels
// do not (a few edge pixels of text and rotated sprites, never a moved or recoloured shape).
// ORVANTA_UPDATE_SCREENSHOTS=1 writes the references instead of comparing; a person then looks at
// every picture before committing it.
constexpr int channelTolerance = 6;
constexpr double maxMismatchedShare = 0.002;

struct ScreenshotComparison {
    bool sameSize = false;
    int mismatched = 0;
    int largestDifference = 0;
    // The expected picture dimmed, with every mismatched pixel in red (brighter for larger differences).
    engine::Image diff;

    bool matches(const engine::Image& image) const;
};

ScreenshotComparison compareScreenshots(const engine::Image& actual, const engine::Image& expected);
bool isUpdatingScreenshots();
bool loadScreenshot(const std::string& path, engine::Image& image);

// Compares with the reference "<referenceFolder>/<name>.png", or writes it while references are being
// made (and skips the test). On a mismatch the actual picture and the diff go into $ORVANTA_TEST_OUTPUT,
// else `defaultOutputFolder`, and the failure names both files.
void expectMatchesScreenshot(const engine::Image& actual, const std::string& name,
                             const std::string& referenceFolder, const std::string& defaultOutputFolder);

} // namespace testing_support
