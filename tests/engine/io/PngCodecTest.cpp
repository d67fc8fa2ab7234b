/*
 * Encodes small generated pictures to PNG and decodes them again, and checks that bad pictures,
 * options and bytes are refused. Pixel functions make colours that a given format can store
 * without loss, so the round trip can compare the bytes for equality. The corrupt inputs are
 * mostly damaged copies of one good file, and each must give a reason and leave the caller's image
 * as it was. The last test makes the round trip through a file on disk.
 */
#include "engine/io/PngCodec.h"

#include "engine/base/Geometry.h"
#include "support/PngBytes.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;
using Format = PngCodec::Format;

namespace {

Image makeImage(int width, int height, const std::function<Color4B(int x, int y)>& pixelAt) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = pixelAt(x, y);
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return image;
}

// Pictures each format can hold exactly, so a round trip must give them back bit for bit.
Color4B colourful(int x, int y) {
    // Sums past 255 wrap in the cast: at (6, 4) red is 222 + 44 = 266, stored as 10.
    return {uint8_t(x * 37 + y * 11), uint8_t(255 - x * 20), uint8_t(y * 50), uint8_t(x * 30 + y * 7)};
}
Color4B opaque(int x, int y) {
    Color4B c = colourful(x, y);
    c.a = 255;
    return c;
}
Color4B greyAlpha(int x, int y) {
    uint8_t v = uint8_t(x * 33 + y * 17);
    // Falls from 200 to 140 over the 7 columns used here, so alpha is never full.
    return {v, v, v, uint8_t(200 - x * 10)};
}
Color4B grey(int x, int y) {
    uint8_t v = uint8_t(x * 33 + y * 17);
    return {v, v, v, 255};
}
// Levels a small grey depth can store: 255 × k / (2^depth − 1).
std::function<Color4B(int, int)> greyLevels(int depth) {
    return [depth](int x, int y) {
        // Depth 2 has levels 0 to 3, which become 0, 85, 170 and 255; at (2, 0) the level is 2 and
        // the value 170. 255 divides evenly by 1, 3 and 15, so nothing is rounded.
        int levels = (1 << depth) - 1;
        uint8_t v = uint8_t(255 * ((x + y * 3) % (levels + 1)) / levels);
        return Color4B{v, v, v, 255};
    };
}
std::function<Color4B(int, int)> paletteOf(int colours) {
    return [colours](int x, int y) {
        int index = (x + y * 2) % colours;
        // Index 1 alone is half transparent, so the palette needs alpha as well as colour. The
        // products stay within a byte for the at most 5 colours asked for: index 4 gives 240 and
        // 95.
        return Color4B{uint8_t(index * 60), uint8_t(255 - index * 40), 90, uint8_t(index == 1 ? 128 : 255)};
    };
}

struct RoundTripCase {
    const char* name;
    PngCodec::EncodeOptions options;
    std::function<Color4B(int, int)> pixels;
    int fileColourType; // as stored in IHDR
};

uint32_t readBigEndian(const std::vector<uint8_t>& bytes, size_t at) {
    // The bytes are widened before they are shifted, and at + 3 must lie inside the vector.
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

TEST(PngCodecTest, EveryColourTypeAndDepthRoundTripsExactly) {
    const RoundTripCase cases[] = {
        {"rgba8", {Format::Rgba, 8, false}, colourful, 6},
        {"rgba16", {Format::Rgba, 16, false}, colourful, 6},
        {"rgba8 interlaced", {Format::Rgba, 8, true}, colourful, 6},
        {"rgb8", {Format::Rgb, 8, false}, opaque, 2},
        {"rgb16 interlaced", {Format::Rgb, 16, true}, opaque, 2},
        {"grey8", {Format::Grey, 8, false}, grey, 0},
        {"grey16", {Format::Grey, 16, false}, grey, 0},
        {"grey1", {Format::Grey, 1, false}, greyLevels(1), 0},
        {"grey2 interlaced", {Format::Grey, 2, true}, greyLevels(2), 0},
        {"grey4", {Format::Grey, 4, false}, greyLevels(4), 0},
        {"grey+alpha8", {Format::GreyAlpha, 8, false}, greyAlpha, 4},
        {"grey+alpha16", {Format::GreyAlpha, 16, false}, greyAlpha, 4},
        {"palette8 with transparency", {Format::Palette, 8, false}, paletteOf(5), 3},
        {"palette2", {Format::Palette, 2, false}, paletteOf(4), 3},
        {"palette4 interlaced", {Format::Palette, 4, true}, paletteOf(3), 3},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Odd sizes exercise partial bytes at low depths and the short passes of interlacing.
        Image source = makeImage(7, 5, c.pixels);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(PngCodec::encode(source, bytes, c.options, &error)) << error;
        // The file really is in the asked-for layout: width, height, depth, colour type, interlace.
        ASSERT_GT(bytes.size(), 33u);
        // An 8 byte signature, 4 bytes of length and 4 of type put the IHDR data at 16: width,
        // then height at 20, depth at 24, colour type at 25, interlace at 28. The CRC at 29 to 32
        // completes the 33 bytes.
        EXPECT_EQ(readBigEndian(bytes, 16), 7u);
        EXPECT_EQ(readBigEndian(bytes, 20), 5u);
        EXPECT_EQ(bytes[24], c.options.bitDepth);
        EXPECT_EQ(bytes[25], c.fileColourType);
        EXPECT_EQ(bytes[28], c.options.interlaced ? 1 : 0);

        Image decoded;
        ASSERT_TRUE(PngCodec::decode(bytes, decoded, &error)) << error;
        EXPECT_EQ(decoded.width, 7);
        EXPECT_EQ(decoded.height, 5);
        EXPECT_EQ(decoded.rgba, source.rgba);
    }
}

TEST(PngCodecTest, EncodeRefusesWhatTheFormatCannotHold) {
    std::string error;
    std::vector<uint8_t> bytes;
    // 400 different colours, while a palette holds at most 256.
    Image manyColours = makeImage(20, 20, [](int x, int y) {
        return Color4B{uint8_t(x), uint8_t(y), 0, 255};
    });
    EXPECT_FALSE(PngCodec::encode(manyColours, bytes, {Format::Palette, 8, false}, &error));
    EXPECT_NE(error.find("palette"), std::string::npos) << error;
    // The four pixels have indexes 0, 1, 2, 0: three colours, one more than 1 bit can tell apart.
    EXPECT_FALSE(PngCodec::encode(makeImage(2, 2, paletteOf(3)), bytes, {Format::Palette, 1, false}, &error));
    EXPECT_FALSE(PngCodec::encode(makeImage(2, 2, grey), bytes, {Format::Rgb, 4, false}, &error));
    Image wrongSize = makeImage(2, 2, grey);
    wrongSize.rgba.pop_back();
    EXPECT_FALSE(PngCodec::encode(wrongSize, bytes, &error));
    EXPECT_TRUE(bytes.empty());
}

TEST(PngCodecTest, CorruptInputFailsWithAReasonAndLeavesTheImageAlone) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(PngCodec::encode(makeImage(16, 16, colourful), good));

    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badChecksum = good;
    // The file ends with 4 bytes of CRC and the 12 of the IEND chunk, so 20 from the end is still
    // data.
    badChecksum[good.size() - 20] ^= 0x5A; // inside the IDAT data: its CRC no longer matches
    std::vector<uint8_t> huge = good;
    // Bytes 16 to 19 become 00 01 00 10, which is 65552.
    huge[16] = 0x00;
    huge[17] = 0x01; // width 65536 + 16
    // Covers the 4 type bytes and 13 data bytes of IHDR. With the CRC made right again, the size
    // is what the decoder has to object to.
    uint32_t crc = testing_support::PngBytes::crc32(&huge[12], 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    std::vector<uint8_t> onlySignature(good.begin(), good.begin() + 8);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
    } cases[] = {{"truncated", &truncated},
                 {"bad checksum", &badChecksum},
                 {"too large", &huge},
                 {"not a png", &text},
                 {"signature only", &onlySignature}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // A mark to find again: a decoder that set the size before failing would change it.
        image.width = 3;
        std::string error;
        EXPECT_FALSE(PngCodec::decode(*c.bytes, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 3);
        EXPECT_TRUE(image.rgba.empty());
    }
    Image image;
    EXPECT_FALSE(PngCodec::decode(nullptr, 0, image));
    std::string error;
    EXPECT_FALSE(PngCodec::decode(huge, image, &error));
    EXPECT_EQ(error, "picture is too large: 65552 x 16 pixels, at most 8192 x 8192");
}

TEST(PngCodecTest, WriteFileProducesADecodablePicture) {
    testing_support::TemporaryFolder temporaryFolder("orvanta-png");
    auto path = std::filesystem::path(temporaryFolder.getPath()) / "picture.png";
    Image source = makeImage(9, 4, colourful);
    std::string error;
    ASSERT_TRUE(PngCodec::writeFile(source, path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The inner brackets keep this from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image decoded;
    ASSERT_TRUE(PngCodec::decode(bytes, decoded, &error)) << error;
    EXPECT_EQ(decoded.rgba, source.rgba);

    EXPECT_FALSE(PngCodec::writeFile(source, "/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

} // namespace
