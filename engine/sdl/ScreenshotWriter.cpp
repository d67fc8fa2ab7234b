/*
 * Encodes the image in memory first, then looks for a free timestamped name and writes the bytes
 * in one go. A picture that cannot be encoded therefore leaves no folder or file behind.
 */
#include "engine/sdl/ScreenshotWriter.h"

#include "engine/base/Log.h"
#include "engine/io/PngCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// Suffixes tried before giving up: far beyond a person pressing F12 within one second.
constexpr int maxSuffix = 999;

} // namespace

std::string ScreenshotWriter::writeTimestamped(const Image& image, const std::string& folder,
                                               std::time_t when) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!PngCodec::encode(image, bytes, &error)) {
        Log::format("ScreenshotWriter", "cannot encode the screenshot: %s", error.c_str());
        return "";
    }
    // A failure here is not reported on its own: opening the file below fails too and logs the
    // reason.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    std::tm local{};
    localtime_r(&when, &local);
    // The stamp takes 23 characters plus the terminator, and the longest name, with "-999.png",
    // takes 31, so both buffers have room.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "orvanta-%Y%m%d-%H%M%S", &local);

    for (int suffix = 0; suffix <= maxSuffix; ++suffix) {
        char name[48];
        if (suffix)
            std::snprintf(name, sizeof name, "%s-%d.png", stamp, suffix);
        else
            std::snprintf(name, sizeof name, "%s.png", stamp);
        std::string path = (std::filesystem::path(folder) / name).string();
        // "x" opens only a file that does not exist yet, so two writers can never share a name.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file) {
            // Only a taken name is worth another suffix; an error such as a missing permission
            // would repeat for each one.
            if (errno == EEXIST)
                continue;
            Log::format("ScreenshotWriter", "cannot write %s: %s", path.c_str(), std::strerror(errno));
            return "";
        }
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // Closing flushes buffered bytes, so a full disk may show up only here. fclose comes first
        // in the condition so that the file is closed even after a short write.
        written = std::fclose(file) == 0 && written;
        if (!written) {
            Log::format("ScreenshotWriter", "cannot write %s: disk full or gone", path.c_str());
            std::filesystem::remove(path, ignored);
            return "";
        }
        return path;
    }
    Log::format("ScreenshotWriter", "every screenshot name for %s is taken in %s", stamp, folder.c_str());
    return "";
}

} // namespace engine
