#pragma once

#include "engine/render/Texture2D.h"

#include <ctime>
#include <string>

namespace engine {

// Saves the screenshots the F12 key asks for: a timestamped PNG in a folder, never replacing a file
// that is already there.
class ScreenshotWriter {
public:
    // Writes "orvanta-YYYYmmdd-HHMMSS.png" (local time of `when`) into the folder, creating the folder;
    // when that name is taken, "-1", "-2" … go before the extension. Returns the path written, or ""
    // with one log line.
    static std::string writeTimestamped(const Image& image, const std::string& folder, std::time_t when);
};

} // namespace engine
