#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// PNG files put together chunk by chunk, for decoder tests that need layouts, filters and damage no
// encoder would produce.
class PngBytes {
public:
    // The PNG chunk checksum over type and data.
    static uint32_t crc32(const uint8_t* data, size_t length);
    // A zlib stream of stored (uncompressed) blocks; windowByte is the stream's first byte (0x78 for
    // the usual 32 KB window).
    static std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& data, uint8_t windowByte = 0x78);
    // Rows of samples, each led by its filter type and filtered that way; pixelBytes as in the file.
    static std::vector<uint8_t> filterRows(const std::vector<uint8_t>& samples, size_t rowBytes,
                                           size_t pixelBytes, const std::vector<uint8_t>& filters);
    static std::vector<uint8_t> header(uint32_t width, uint32_t height, int bitDepth, int colorType,
                                       int interlace = 0);

    // Appends one chunk with its length and checksum.
    PngBytes& add(const std::string& type, const std::vector<uint8_t>& data);
    // The signature and every chunk added so far.
    const std::vector<uint8_t>& getBytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
};

} // namespace testing_support
