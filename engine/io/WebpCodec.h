#pragma once

#include "engine/base/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Reads WebP pictures (lossless or lossy, with or without alpha, not animated) into RGBA8 rows from the
// top. The web build carries them under the names of the PNGs they were made from, so the texture cache
// tells the two apart by their first bytes, never by the name.
class WebpCodec {
public:
    // "RIFF", a length, "WEBP": the start of every WebP file.
    static bool isWebp(const uint8_t* bytes, size_t length);
    // The picture's size from its header, checked against PngCodec::maxDimension; false with a short
    // reason when the bytes are not a still WebP picture.
    static bool readSize(const uint8_t* bytes, size_t length, int& width, int& height,
                         std::string* error = nullptr);
    // The whole picture; false with a short reason, *image untouched, when it does not decode.
    static bool decode(const uint8_t* bytes, size_t length, Image& image, std::string* error = nullptr);
};

} // namespace engine
