#pragma once

#include "engine/base/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads and writes PNG files: the texture cache decodes every picture through it and the
// SDL backend writes its screenshots with it. Decoding accepts every PNG colour type and bit depth,
// interlaced or not, and always yields RGBA8 rows from the top.
class PngCodec {
public:
    // How an image is stored. The pixels must fit the format: grey formats keep only the red channel,
    // formats without alpha drop it, and a palette holds at most 2^bitDepth distinct colours.
    enum class Format { Rgba, Rgb, Grey, GreyAlpha, Palette };
    struct EncodeOptions {
        Format format = Format::Rgba;
        // 8 or 16 for every format; 1, 2 or 4 also for Grey and Palette.
        int bitDepth = 8;
        bool interlaced = false;
    };

    // Pictures wider or higher than this are refused before any pixel memory is taken.
    static constexpr int maxDimension = 8192;

    // False with a short reason in *error when the bytes are not a usable PNG. The common layouts go
    // through PngReader; everything else, and every failure, is libpng's.
    static bool decode(const uint8_t* bytes, size_t length, Image& image, std::string* error = nullptr);
    static bool decode(const std::vector<uint8_t>& bytes, Image& image, std::string* error = nullptr);
    // The same with libpng alone, for every layout: the reference the quick path must agree with.
    static bool decodeWithLibpng(const uint8_t* bytes, size_t length, Image& image,
                                 std::string* error = nullptr);
    static bool encode(const Image& image, std::vector<uint8_t>& bytes, const EncodeOptions& options,
                       std::string* error = nullptr);
    static bool encode(const Image& image, std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // Encodes and writes the file in one go (screenshots); false with the reason when either step fails.
    static bool writeFile(const Image& image, const std::string& path, std::string* error = nullptr);
};

} // namespace engine
