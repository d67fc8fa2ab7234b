/*
 * Builds PNG files byte by byte. filterRows turns raw samples into filtered rows, storedZlib wraps
 * bytes in a zlib stream without compressing them, and add frames a payload as a chunk behind the
 * signature. Chunks stand in the order of the add calls, and neither their types nor their
 * contents are checked, so malformed files can be built too.
 */
#include "PngBytes.h"

#include <algorithm>
#include <cstdlib>

namespace testing_support {

namespace {

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Picks the neighbour nearest to left + up - upLeft, with ties going to left, then up. For 10, 20
// and 12 the estimate is 18 and the distances are 8, 2 and 6, so up wins.
uint8_t paeth(int left, int up, int upLeft) {
    int estimate = left + up - upLeft;
    int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
        toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return uint8_t(left);
    return uint8_t(toUp <= toUpLeft ? up : upLeft);
}

} // namespace

uint32_t PngBytes::crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones for a set low bit and zero otherwise, so the polynomial is
        // mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> PngBytes::storedZlib(const std::vector<uint8_t>& data, uint8_t windowByte) {
    // The second byte makes the header a multiple of 31, as zlib requires.
    std::vector<uint8_t> out{windowByte, uint8_t(31 - (unsigned(windowByte) * 256) % 31)};
    size_t offset = 0;
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. Empty
    // data still gets one final block, since the loop runs once before its test.
    do {
        size_t count = std::min<size_t>(65535, data.size() - offset);
        bool last = offset + count == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(count));
        out.push_back(uint8_t(count >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // checksum at the end.
        out.push_back(uint8_t(~count));
        out.push_back(uint8_t(~count >> 8));
        out.insert(out.end(), data.begin() + long(offset), data.begin() + long(offset + count));
        offset += count;
    } while (offset < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, b << 16 | a);
    return out;
}

std::vector<uint8_t> PngBytes::filterRows(const std::vector<uint8_t>& samples, size_t rowBytes,
                                          size_t pixelBytes, const std::vector<uint8_t>& filters) {
    std::vector<uint8_t> out;
    // An incomplete last row is dropped. When there are rows, filters must not be empty; it is
    // repeated down the picture.
    size_t rows = rowBytes ? samples.size() / rowBytes : 0;
    for (size_t y = 0; y < rows; ++y) {
        uint8_t filter = filters[y % filters.size()];
        out.push_back(filter);
        const uint8_t* row = &samples[y * rowBytes];
        for (size_t i = 0; i < rowBytes; ++i) {
            // Predictions use the unfiltered samples, and neighbours outside the picture count as
            // zero.
            int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
            int up = y > 0 ? row[i - rowBytes] : 0;
            int upLeft = y > 0 && i >= pixelBytes ? row[i - rowBytes - pixelBytes] : 0;
            int predicted = 0;
            switch (filter) {
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = paeth(left, up, upLeft);
                break;
            default:
                break;
            }
            // The difference wraps modulo 256: 5 - 10 is stored as 251.
            out.push_back(uint8_t(row[i] - predicted));
        }
    }
    return out;
}

std::vector<uint8_t> PngBytes::header(uint32_t width, uint32_t height, int bitDepth, int colorType,
                                      int interlace) {
    std::vector<uint8_t> data;
    appendBigEndian(data, width);
    appendBigEndian(data, height);
    data.insert(data.end(), {uint8_t(bitDepth), uint8_t(colorType), 0, 0, uint8_t(interlace)});
    return data;
}

PngBytes& PngBytes::add(const std::string& type, const std::vector<uint8_t>& data) {
    appendBigEndian(bytes, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so it starts here.
    size_t start = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    appendBigEndian(bytes, crc32(&bytes[start], bytes.size() - start));
    return *this;
}

} // namespace testing_support
