#include "engine/io/PngReader.h"

#include "engine/io/PngCodec.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger side chunks are left to libpng, which has its own limits for them.
constexpr uint32_t maxSideChunkLength = 1 << 20;
// Stored deflate blocks add a few bytes each: an IDAT chunk longer than the rows plus that is refused
// by libpng, and left to it.
constexpr size_t storedBlockBytes = 32566;

enum ColorType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

uint32_t readBigEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

bool isChunk(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

bool isLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

uint8_t paethPredictor(int left, int up, int upLeft) {
    int towardsLeft = std::abs(up - upLeft);
    int towardsUp = std::abs(left - upLeft);
    int towardsUpLeft = std::abs(up - upLeft + left - upLeft);
    if (towardsLeft <= towardsUp && towardsLeft <= towardsUpLeft)
        return uint8_t(left);
    return uint8_t(towardsUp <= towardsUpLeft ? up : upLeft);
}

#if defined(__SSE2__)
// The average filter on four-byte pixels a whole pixel at a time in 16-bit lanes, the left pixel kept
// in a register: byte by byte, each step waits for the byte just stored four places back. The large
// backgrounds are mostly average-filtered rows, one long chain that cannot be split between workers.
void unaverageRgbaRow(const uint8_t* in, const uint8_t* previous, uint8_t* out, size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    __m128i left = zero;
    for (size_t i = 0; i + 4 <= count; i += 4) {
        int32_t filtered, up;
        std::memcpy(&filtered, in + i, 4);
        std::memcpy(&up, previous + i, 4);
        __m128i upLanes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(up), zero);
        __m128i filteredLanes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(filtered), zero);
        left = _mm_and_si128(_mm_add_epi16(filteredLanes, _mm_srli_epi16(_mm_add_epi16(left, upLanes), 1)),
                             lowBytes);
        int32_t result = _mm_cvtsi128_si32(_mm_packus_epi16(left, left));
        std::memcpy(out + i, &result, 4);
    }
}
#endif

// Undoes one row's filter into out; previous is the unfiltered row above (zeros for the first row).
// The filter type was checked when the rows were inflated.
void unfilterRow(int filter, const uint8_t* in, const uint8_t* previous, uint8_t* out, size_t count,
                 size_t pixelBytes) {
    switch (filter) {
    case 0:
        std::memcpy(out, in, count);
        return;
    case 1:
        std::memcpy(out, in, pixelBytes);
        for (size_t i = pixelBytes; i < count; ++i)
            out[i] = uint8_t(in[i] + out[i - pixelBytes]);
        return;
    case 2:
        for (size_t i = 0; i < count; ++i)
            out[i] = uint8_t(in[i] + previous[i]);
        return;
    case 3:
#if defined(__SSE2__)
        if (pixelBytes == 4) {
            unaverageRgbaRow(in, previous, out, count);
            return;
        }
#endif
        for (size_t i = 0; i < pixelBytes; ++i)
            out[i] = uint8_t(in[i] + (previous[i] >> 1));
        for (size_t i = pixelBytes; i < count; ++i)
            out[i] = uint8_t(in[i] + ((out[i - pixelBytes] + previous[i]) >> 1));
        return;
    case 4:
        for (size_t i = 0; i < pixelBytes; ++i)
            out[i] = uint8_t(in[i] + previous[i]);
        for (size_t i = pixelBytes; i < count; ++i)
            out[i] =
                uint8_t(in[i] + paethPredictor(out[i - pixelBytes], previous[i], previous[i - pixelBytes]));
        return;
    default:
        return;
    }
}

bool isValidFilter(uint8_t filter) {
    return filter <= 4;
}

} // namespace

bool PngReader::readHeader(const uint8_t* data, uint32_t length) {
    if (length != 13)
        return false;
    width = readBigEndian(data);
    height = readBigEndian(data + 4);
    int bitDepth = data[8];
    colorType = data[9];
    // Compression, filter method and interlace: only the plain kinds.
    if (width == 0 || height == 0 || width > uint32_t(PngCodec::maxDimension) ||
        height > uint32_t(PngCodec::maxDimension) || bitDepth != 8 || data[10] != 0 || data[11] != 0 ||
        data[12] != 0)
        return false;
    switch (colorType) {
    case Grey:
    case Palette:
        channels = 1;
        break;
    case GreyAlpha:
        channels = 2;
        break;
    case Rgb:
        channels = 3;
        break;
    case Rgba:
        channels = 4;
        break;
    default:
        return false;
    }
    for (size_t i = 0; i < 256; ++i)
        palette[i * 4 + 3] = 255;
    return true;
}

bool PngReader::readPalette(const uint8_t* data, uint32_t length) {
    if (colorType != Palette || paletteSize > 0 || length == 0 || length % 3 != 0 || length > 256 * 3)
        return false;
    paletteSize = int(length / 3);
    for (int i = 0; i < paletteSize; ++i)
        std::memcpy(&palette[size_t(i) * 4], data + size_t(i) * 3, 3);
    return true;
}

bool PngReader::readTransparency(const uint8_t* data, uint32_t length) {
    if (colorType == Palette) {
        if (paletteSize == 0 || length == 0 || length > uint32_t(paletteSize))
            return false;
        for (uint32_t i = 0; i < length; ++i)
            palette[size_t(i) * 4 + 3] = data[i];
        return true;
    }
    int samples = colorType == Grey ? 1 : colorType == Rgb ? 3 : 0;
    if (samples == 0 || length != uint32_t(samples) * 2)
        return false;
    for (int i = 0; i < samples; ++i) {
        // Two bytes a sample; at 8 bits the high one must be zero.
        if (data[i * 2] != 0)
            return false;
        transparentColour[i] = data[i * 2 + 1];
    }
    hasTransparentColour = true;
    return true;
}

// Walks every chunk, checking each checksum, and keeps what decoding needs. Anything a careful decoder
// might treat differently (unknown critical chunks, chunks out of order or doubled) ends it with false.
bool PngReader::readChunks(const uint8_t* bytes, size_t length) {
    size_t offset = sizeof signature;
    bool seenHeader = false, seenTransparency = false, seenEnd = false;
    std::vector<std::pair<const uint8_t*, uint32_t>> streamParts;
    enum { Before, Inside, After } imageData = Before;
    while (!seenEnd) {
        if (length - offset < 12)
            return false;
        uint32_t chunkLength = readBigEndian(bytes + offset);
        const uint8_t* type = bytes + offset + 4;
        const uint8_t* data = type + 4;
        if (chunkLength > length - offset - 12 || !isLetter(type[0]) || !isLetter(type[1]) ||
            !isLetter(type[2]) || !isLetter(type[3]))
            return false;
        if (libdeflate_crc32(0, type, size_t(chunkLength) + 4) != readBigEndian(data + chunkLength))
            return false;
        offset += size_t(chunkLength) + 12;

        bool isHeader = isChunk(type, "IHDR");
        if (isHeader == seenHeader)
            return false;
        if (isChunk(type, "IDAT")) {
            if (imageData == After || chunkLength > getImageDataLimit())
                return false;
            imageData = Inside;
            streamParts.emplace_back(data, chunkLength);
            continue;
        }
        if (imageData == Inside)
            imageData = After;
        bool ok = true;
        if (isHeader) {
            ok = readHeader(data, chunkLength);
            seenHeader = true;
        } else if (isChunk(type, "PLTE")) {
            ok = imageData == Before && !seenTransparency && readPalette(data, chunkLength);
        } else if (isChunk(type, "tRNS")) {
            ok = imageData == Before && !seenTransparency && readTransparency(data, chunkLength);
            seenTransparency = true;
        } else if (isChunk(type, "IEND")) {
            ok = chunkLength == 0;
            seenEnd = true;
        } else {
            // Side chunks (text, colour profiles, times) never change the pixels we produce; a critical
            // chunk we do not know might.
            bool critical = (type[0] & 0x20) == 0;
            ok = !critical && chunkLength <= maxSideChunkLength;
        }
        if (!ok)
            return false;
    }
    if (streamParts.empty() || (colorType == Palette && paletteSize == 0))
        return false;
    if (streamParts.size() == 1)
        return inflate(streamParts[0].first, streamParts[0].second);
    std::vector<uint8_t> joined;
    for (const auto& [part, partLength] : streamParts)
        joined.insert(joined.end(), part, part + partLength);
    return inflate(joined.data(), joined.size());
}

size_t PngReader::getImageDataLimit() const {
    return getRawBytes() + 6 + 5 * (getRawBytes() / storedBlockBytes + 1);
}

// Exactly one clean zlib stream of exactly the rows' size, every row with a known filter type.
bool PngReader::inflate(const uint8_t* stream, size_t streamLength) {
    // A 32 KB window, as every PNG writer uses: a smaller declared window limits how far back the
    // stream may reach, which libdeflate would not check.
    if (streamLength < 2 || stream[0] != 0x78)
        return false;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return false;
    // Every byte is written by the inflate, so the buffer needs no clearing first.
    std::unique_ptr<uint8_t[]> rows(new uint8_t[getRawBytes()]);
    size_t consumed = 0;
    libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor.get(), stream, streamLength,
                                                             rows.get(), getRawBytes(), &consumed, nullptr);
    if (result != LIBDEFLATE_SUCCESS || consumed != streamLength)
        return false;
    for (size_t y = 0; y < height; ++y)
        if (!isValidFilter(rows[y * (getRowBytes() + 1)]))
            return false;
    raw = std::move(rows);
    return true;
}

bool PngReader::open(const uint8_t* bytes, size_t length) {
    raw.reset();
    if (!bytes || length < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return false;
    return readChunks(bytes, length);
}

void PngReader::widenRow(const uint8_t* row, uint8_t* out) const {
    switch (colorType) {
    case Grey:
        for (size_t x = 0; x < width; ++x, out += 4) {
            out[0] = out[1] = out[2] = row[x];
            out[3] = hasTransparentColour && row[x] == transparentColour[0] ? 0 : 255;
        }
        break;
    case GreyAlpha:
        for (size_t x = 0; x < width; ++x, out += 4) {
            out[0] = out[1] = out[2] = row[x * 2];
            out[3] = row[x * 2 + 1];
        }
        break;
    case Rgb:
        for (size_t x = 0; x < width; ++x, out += 4) {
            const uint8_t* pixel = row + x * 3;
            std::memcpy(out, pixel, 3);
            out[3] = hasTransparentColour && std::memcmp(pixel, transparentColour, 3) == 0 ? 0 : 255;
        }
        break;
    case Palette:
        for (size_t x = 0; x < width; ++x)
            std::memcpy(out + x * 4, &palette[size_t(row[x]) * 4], 4);
        break;
    default:
        // RGBA rows are unfiltered in place.
        break;
    }
}

Image PngReader::makeImage() const {
    Image image;
    image.width = int(width);
    image.height = int(height);
    image.rgba.resize(size_t(width) * height * 4);
    return image;
}

std::vector<std::pair<size_t, size_t>> PngReader::splitRows(size_t parts) const {
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t first = 0;
    for (size_t part = 1; part < parts; ++part) {
        // The next row at or after the even split that needs no row above ends this range.
        size_t row = std::max(first + 1, height * part / parts);
        while (row < height && getFilter(row) > 1)
            ++row;
        if (row >= height)
            break;
        ranges.emplace_back(first, row);
        first = row;
    }
    ranges.emplace_back(first, size_t(height));
    return ranges;
}

void PngReader::finishRows(Image& image, size_t first, size_t end) const {
    const size_t rowBytes = getRowBytes();
    const size_t outRowBytes = size_t(width) * 4;
    // RGBA rows unfilter straight into the picture; other layouts through two rows that take turns.
    // A range's first row needs no row above, so zeros stand in for it.
    const bool direct = colorType == Rgba;
    std::vector<uint8_t> zeros(rowBytes, 0);
    std::vector<uint8_t> rows(direct ? 0 : rowBytes * 2);
    const uint8_t* previous = zeros.data();
    for (size_t y = first; y < end; ++y) {
        const uint8_t* in = &raw[y * (rowBytes + 1)];
        uint8_t* target = &image.rgba[y * outRowBytes];
        uint8_t* row = direct ? target : &rows[(y % 2) * rowBytes];
        unfilterRow(in[0], in + 1, previous, row, rowBytes, size_t(channels));
        widenRow(row, target);
        previous = row;
    }
}

Image PngReader::finish() {
    Image image;
    if (!raw)
        return image;
    image = makeImage();
    finishRows(image, 0, height);
    raw.reset();
    return image;
}

bool PngReader::read(const uint8_t* bytes, size_t length, Image& image) {
    PngReader reader;
    if (!reader.open(bytes, length))
        return false;
    image = reader.finish();
    return true;
}

} // namespace engine
