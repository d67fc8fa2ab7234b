#pragma once

#include "engine/base/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The quick way in for the PNG layouts the packaged pictures use: 8 bits a sample, not interlaced,
// grey, RGB, palette, grey with alpha or RGBA. The whole compressed stream is inflated in one go by
// libdeflate and every row is unfiltered and widened straight into the RGBA picture, with none of
// libpng's per-row transformations. PngCodec asks here first and hands everything this declines to
// libpng, so anything unusual, damaged or merely doubtful (a checksum that does not match, a missing
// end, a side chunk we cannot judge) gets libpng's own result and error message.
//
// Reading comes in two steps. open() does everything that can fail: the chunks and their checksums,
// the inflate, the filter types. finish() then cannot fail, so the texture cache may run it on a worker
// thread while the caller already knows the picture loaded and how large it is.
class PngReader {
public:
    // True when the bytes are a clean file of a layout read here; the picture's size is then known.
    // The bytes are not needed afterwards.
    bool open(const uint8_t* bytes, size_t length);
    int getWidth() const { return int(width); }
    int getHeight() const { return int(height); }
    // The opened picture as RGBA rows from the top. Once, after a successful open; any one thread.
    Image finish();

    // The same in parts that may run side by side on several threads: at most `parts` row ranges of
    // similar size, each starting at the first row or at a row whose filter needs no row above.
    std::vector<std::pair<size_t, size_t>> splitRows(size_t parts) const;
    // The picture the ranges are finished into, its pixels not yet set.
    Image makeImage() const;
    // Finishes the rows [first, end) of one range from splitRows into image.
    void finishRows(Image& image, size_t first, size_t end) const;

    // Both steps at once. False, with *image untouched, where open is false.
    static bool read(const uint8_t* bytes, size_t length, Image& image);

private:
    bool readChunks(const uint8_t* bytes, size_t length);
    bool readHeader(const uint8_t* data, uint32_t length);
    bool readPalette(const uint8_t* data, uint32_t length);
    bool readTransparency(const uint8_t* data, uint32_t length);
    bool inflate(const uint8_t* stream, size_t streamLength);
    void widenRow(const uint8_t* row, uint8_t* out) const;
    size_t getRowBytes() const { return size_t(width) * size_t(channels); }
    size_t getRawBytes() const { return (getRowBytes() + 1) * height; }
    size_t getImageDataLimit() const;
    uint8_t getFilter(size_t row) const { return raw[row * (getRowBytes() + 1)]; }

    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;
    int channels = 0;
    // Palette entries as RGBA. As in libpng, an index past the palette reads as opaque black and
    // entries past the tRNS chunk are opaque.
    std::array<uint8_t, 256 * 4> palette{};
    int paletteSize = 0;
    // The one grey or RGB colour tRNS makes transparent.
    bool hasTransparentColour = false;
    uint8_t transparentColour[3] = {0, 0, 0};
    // The inflated rows, each led by its filter type.
    std::unique_ptr<uint8_t[]> raw;
};

} // namespace engine
