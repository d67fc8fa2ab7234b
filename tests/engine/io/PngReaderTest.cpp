/*
 * Holds the quick PNG reader to libpng's results. Pictures are built byte by byte from known
 * samples, or taken from the resources folder, and decoded by both; size and pixels must agree.
 * Files the quick reader does not handle must be refused without touching the caller's image, and
 * PngCodec::decode must then end as libpng alone does, error text included. The last tests cover
 * reading in stages: open() takes in the file, then finish() gives the picture, or splitRows(),
 * makeImage() and finishRows() build it in ranges of rows.
 */
#include "engine/io/PngReader.h"

#include "engine/io/PngCodec.h"
#include "support/PngBytes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;
using testing_support::PngBytes;
namespace fs = std::filesystem;

namespace {

const fs::path resourcesFolder = fs::path(ORVANTA_TEST_FIXTURES) / ".." / ".." / "resources";

// Samples that change from pixel to pixel and row to row in every channel, so each filter type has
// something to predict and wrap-around in its byte arithmetic.
std::vector<uint8_t> makeSamples(size_t rowBytes, size_t rows, int seed) {
    // The same arguments give the same bytes, so a failure can be repeated. With seed 0 the first
    // row begins 165, 37, 74: byte 0 is 0 ^ 0xA5, and the next two are multiples of 37. That 37 is
    // the level the grey layout below marks as transparent. The cast keeps the low byte, which
    // gives the wrap-around.
    std::vector<uint8_t> samples;
    for (size_t y = 0; y < rows; ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            samples.push_back(
                uint8_t((i * 37 + y * 91 + i * y * 13 + size_t(seed)) ^ (i % 7 == 0 ? 0xA5 : 0)));
    return samples;
}

// A picture in one 8-bit layout, the chunks between the header and the pixel data, and the filter of
// each row in turn.
struct Layout {
    const char* name;
    int colorType;
    // Samples per pixel, and at 8 bits each also the bytes per pixel, which is the distance the
    // filters look back. A palette picture has one: the index.
    size_t channels;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunksBeforeData;
};

std::vector<uint8_t> paletteOf(int entries) {
    // Entry 1 is (3, 254, 7). The casts wrap for higher entries, so red is 2 at entry 86 (258 -
    // 256).
    std::vector<uint8_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)});
    return palette;
}

std::vector<uint8_t> makeFile(const Layout& layout, uint32_t width, uint32_t height,
                              const std::vector<uint8_t>& filters, size_t imageDataChunks = 1) {
    size_t rowBytes = width * layout.channels;
    // The colour type serves as the seed, so layouts of different types get different samples.
    std::vector<uint8_t> samples = makeSamples(rowBytes, height, layout.colorType);
    std::vector<uint8_t> stream =
        PngBytes::storedZlib(PngBytes::filterRows(samples, rowBytes, layout.channels, filters));
    PngBytes png;
    png.add("IHDR", PngBytes::header(width, height, 8, layout.colorType));
    // These chunks go between IHDR and IDAT because a palette and its transparency have to be
    // known before the pixel data.
    for (const auto& [type, data] : layout.chunksBeforeData)
        png.add(type, data);
    // Rounding up by one keeps the number of chunks from passing the one asked for: 100 bytes in 5
    // chunks gives four of 21 and one of 16. A very short stream can give fewer chunks.
    size_t part = stream.size() / imageDataChunks + 1;
    for (size_t offset = 0; offset < stream.size(); offset += part)
        png.add("IDAT", std::vector<uint8_t>(stream.begin() + long(offset),
                                             stream.begin() + long(std::min(stream.size(), offset + part))));
    png.add("IEND", {});
    return png.getBytes();
}

void expectSameAsLibpng(const std::vector<uint8_t>& bytes) {
    Image quick, reference;
    std::string error;
    // libpng goes first: if it refuses the file, the test's own bytes are wrong and there is
    // nothing to compare with.
    ASSERT_TRUE(PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), reference, &error)) << error;
    ASSERT_TRUE(PngReader::read(bytes.data(), bytes.size(), quick));
    EXPECT_EQ(quick.width, reference.width);
    EXPECT_EQ(quick.height, reference.height);
    EXPECT_EQ(quick.rgba, reference.rgba);
}

TEST(PngReaderTest, EveryLayoutAndFilterGivesLibpngsPixels) {
    // Palette indices run past the 40 entries (libpng reads those as opaque black) and past the tRNS
    // entries (opaque); the grey and RGB transparent colours occur in the samples.
    const Layout layouts[] = {
        {"grey", 0, 1, {}},
        {"grey with a transparent level", 0, 1, {{"tRNS", {0, 37}}}},
        {"rgb", 2, 3, {}},
        {"rgb with a transparent colour", 2, 3, {{"tRNS", {0, 2, 0, 39, 0, 76}}}},
        {"palette", 3, 1, {{"PLTE", paletteOf(40)}, {"tRNS", {0, 128, 255, 7}}}},
        {"grey with alpha", 4, 2, {}},
        {"rgba", 6, 4, {}},
        {"rgba with side chunks",
         6,
         4,
         {{"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}}, {"gAMA", {0, 0, 0xB1, 0x8F}}}},
    };
    for (const Layout& layout : layouts) {
        // Each filter type on the first row, where there is no row above, and after each other type.
        for (uint8_t first = 0; first < 5; ++first) {
            SCOPED_TRACE(std::string(layout.name) + ", first filter " + std::to_string(first));
            std::vector<uint8_t> filters;
            // Each group of five rows starts one type later than the group before. With first 0
            // the rows run 0 1 2 3 4, then 1 2 3 4 0, then 2 3 4 0 1.
            for (uint8_t i = 0; i < 25; ++i)
                filters.push_back(uint8_t((first + i + i / 5) % 5));
            expectSameAsLibpng(makeFile(layout, 13, 26, filters));
        }
    }
}

TEST(PngReaderTest, PixelDataSplitOverSeveralChunksReadsAsOne) {
    Layout rgba{"rgba", 6, 4, {}};
    for (size_t parts : {2u, 5u}) {
        SCOPED_TRACE(parts);
        // The stream is cut by byte count without regard to rows. A filtered row is 69 bytes here
        // (17 pixels of 4, plus the filter byte), so a row can begin in one chunk and end in the
        // next.
        expectSameAsLibpng(makeFile(rgba, 17, 9, {4, 3, 1, 2}, parts));
    }
}

TEST(PngReaderTest, EveryPackagedPictureGivesLibpngsPixels) {
    // Real compressed streams from the picture generators and the font tools, with libpng's own choice
    // of filters. Layouts read here must come through the quick path.
    int quick = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resourcesFolder)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image quickImage, reference;
        ASSERT_TRUE(PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), reference));
        // Byte 24 is the bit depth: 8 bytes of signature, 4 each for the chunk's length and type,
        // then 4 each for width and height.
        bool eightBit = bytes.size() > 24 && bytes[24] == 8;
        // Works both ways: an 8-bit picture must be read here, and one of any other depth must be
        // refused. A packaged 8-bit picture in a form the reader leaves to libpng would fail as
        // well.
        ASSERT_EQ(PngReader::read(bytes.data(), bytes.size(), quickImage), eightBit);
        if (eightBit) {
            EXPECT_EQ(quickImage.rgba, reference.rgba);
            ++quick;
        }
    }
    // Without this, a folder with no 8-bit pictures would pass with nothing compared.
    EXPECT_GT(quick, 0);
}

// Where the first chunk of this type starts (its length field), or the file's size.
size_t findChunk(const std::vector<uint8_t>& bytes, const char* type) {
    // The first chunk follows the 8-byte signature. The loop needs 8 more bytes, enough to read a
    // chunk's length and type.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                          uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (std::equal(type, type + 4, bytes.begin() + long(at + 4)))
            return at;
        // Length, type and checksum take 12 bytes around the data. The header chunk at 8 holds 13
        // bytes, so the next one is at 33.
        at += length + 12;
    }
    return bytes.size();
}

std::vector<uint8_t> spoilChecksum(std::vector<uint8_t> bytes, const char* type) {
    size_t at = findChunk(bytes, type);
    // Reads only the low two bytes of the length, so the chunk must be present and shorter than
    // 65536 bytes. The checksum starts right after the data, and flipping its first byte is enough
    // to make it wrong.
    size_t length = size_t(bytes[at + 3]) | size_t(bytes[at + 2]) << 8;
    bytes[at + 8 + length] ^= 0xFF;
    return bytes;
}

TEST(PngReaderTest, AnythingDoubtfulIsLeftToLibpngWithItsOwnOutcome) {
    Layout rgba{"rgba", 6, 4, {}};
    Layout palette{"palette", 3, 1, {{"PLTE", paletteOf(200)}}};
    const std::vector<uint8_t> good = makeFile(rgba, 8, 6, {0, 1, 2, 3, 4});
    const size_t data = findChunk(good, "IDAT");
    // Uses the real encoder for depths and interlacing, since makeFile() writes only 8-bit
    // pictures without interlacing.
    auto encoded = [](PngCodec::EncodeOptions options) {
        Image image{5, 4, PixelBytes(5 * 4 * 4, 90)};
        std::vector<uint8_t> bytes;
        PngCodec::encode(image, bytes, options);
        return bytes;
    };
    // Writes the header of a 4 by 3 picture and leaves the rest to the body, which gets the
    // filtered but unpacked rows. For rgba that is 3 rows of 17 bytes, the first byte of each
    // being its filter type.
    auto rebuilt = [](const Layout& layout,
                      const std::function<void(PngBytes&, const std::vector<uint8_t>&)>& body) {
        std::vector<uint8_t> rows = PngBytes::filterRows(makeSamples(4 * layout.channels, 3, 1),
                                                         4 * layout.channels, layout.channels, {0});
        PngBytes png;
        png.add("IHDR", PngBytes::header(4, 3, 8, layout.colorType));
        body(png, rows);
        return png.getBytes();
    };

    // Each file differs from a plain one in a single point. The "no end chunk" case drops 12
    // bytes, the size of an empty chunk, and the cut file keeps the data chunk's 8-byte head and
    // 12 bytes of its data.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"sixteen bits", encoded({PngCodec::Format::Rgba, 16, false})},
        {"interlaced", encoded({PngCodec::Format::Rgba, 8, true})},
        {"four-bit palette", encoded({PngCodec::Format::Palette, 4, false})},
        {"pixel data checksum wrong", spoilChecksum(good, "IDAT")},
        {"stream checksum wrong", rebuilt(rgba,
                                          [](PngBytes& png, const std::vector<uint8_t>& rows) {
                                              std::vector<uint8_t> stream = PngBytes::storedZlib(rows);
                                              // The last byte belongs to the zlib stream's own
                                              // checksum. The chunk is made afterwards, so its
                                              // checksum matches and only the inner one is wrong.
                                              stream.back() ^= 1;
                                              png.add("IDAT", stream).add("IEND", {});
                                          })},
        {"block of an unknown kind", rebuilt(rgba,
                                             [](PngBytes& png, const std::vector<uint8_t>& rows) {
                                                 std::vector<uint8_t> stream = PngBytes::storedZlib(rows);
                                                 // The first block's header follows the two zlib
                                                 // header bytes. The low bits 111 mean last block and
                                                 // kind 3, which deflate reserves.
                                                 stream[2] = 0x07;
                                                 png.add("IDAT", stream).add("IEND", {});
                                             })},
        {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"cut inside the pixel data", std::vector<uint8_t>(good.begin(), good.begin() + long(data + 20))},
        {"side chunk checksum wrong",
         spoilChecksum(
             rebuilt(
                 rgba,
                 [](PngBytes& png, const std::vector<uint8_t>& rows) {
                     png.add("tEXt", {'a', 0, 'b'}).add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                 }),
             "tEXt")},
        {"unknown critical chunk",
         rebuilt(rgba,
                 [](PngBytes& png, const std::vector<uint8_t>& rows) {
                     // A capital first letter marks a chunk as critical, so a reader that does not
                     // know it may not simply skip it.
                     png.add("QUUX", {1, 2}).add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                 })},
        {"filter type five", rebuilt(rgba,
                                     [](PngBytes& png, std::vector<uint8_t> rows) {
                                         // The first byte of a row is its filter type, and PNG
                                         // defines 0 to 4. The rows are taken by value here so
                                         // that they can be changed.
                                         rows[0] = 5;
                                         png.add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                                     })},
        {"too little pixel data", rebuilt(rgba,
                                          [](PngBytes& png, std::vector<uint8_t> rows) {
                                              rows.resize(rows.size() - 5);
                                              png.add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                                          })},
        {"too much pixel data", rebuilt(rgba,
                                        [](PngBytes& png, std::vector<uint8_t> rows) {
                                            // 17 zero bytes are exactly one more row: a filter
                                            // byte and 4 pixels of 4 bytes.
                                            rows.insert(rows.end(), 17, 0);
                                            png.add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                                        })},
        {"pixel data broken by another chunk",
         rebuilt(rgba,
                 [](PngBytes& png, const std::vector<uint8_t>& rows) {
                     std::vector<uint8_t> stream = PngBytes::storedZlib(rows);
                     png.add("IDAT", std::vector<uint8_t>(stream.begin(), stream.begin() + 10));
                     png.add("tEXt", {'a', 0, 'b'});
                     // PNG wants the data chunks next to each other, so the text chunk between
                     // them breaks the file although the joined stream is whole.
                     png.add("IDAT", std::vector<uint8_t>(stream.begin() + 10, stream.end())).add("IEND", {});
                 })},
        {"palette picture without a palette",
         rebuilt(palette,
                 [](PngBytes& png, const std::vector<uint8_t>& rows) {
                     // Only the layout's colour type and channel count are used by rebuilt(), so
                     // its PLTE chunk never gets into the file.
                     png.add("IDAT", PngBytes::storedZlib(rows)).add("IEND", {});
                 })},
        {"transparency on a picture with alpha", rebuilt(rgba,
                                                         [](PngBytes& png, const std::vector<uint8_t>& rows) {
                                                             png.add("tRNS", {0, 1, 0, 2, 0, 3})
                                                                 .add("IDAT", PngBytes::storedZlib(rows))
                                                                 .add("IEND", {});
                                                         })},
        {"small window", rebuilt(rgba,
                                 [](PngBytes& png, const std::vector<uint8_t>& rows) {
                                     // 0x28 is the first zlib header byte: the 8 stands for
                                     // deflate and the 2 for a window of 1024 bytes.
                                     png.add("IDAT", PngBytes::storedZlib(rows, 0x28)).add("IEND", {});
                                 })},
        {"preset dictionary", rebuilt(rgba,
                                      [](PngBytes& png, const std::vector<uint8_t>& rows) {
                                          std::vector<uint8_t> stream = PngBytes::storedZlib(rows);
                                          // Bit 0x20 announces a preset dictionary. The low five
                                          // bits must make the two header bytes a multiple of 31:
                                          // 0x7820 already is one, so 31 is added and 0x783F is
                                          // one again.
                                          stream[1] = 0x20 | uint8_t(31 - (0x7820u % 31));
                                          png.add("IDAT", stream).add("IEND", {});
                                      })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Its 4 bytes do not even fit a 3 by 1 picture, so no successful read could leave the same
        // width and byte count behind.
        Image untouched{3, 1, {1, 2, 3, 4}};
        EXPECT_FALSE(PngReader::read(c.bytes.data(), c.bytes.size(), untouched));
        EXPECT_EQ(untouched.width, 3);
        EXPECT_EQ(untouched.rgba.size(), 4u);

        Image decoded, reference;
        // Both texts start as the same mark, so they still compare equal when neither decoder sets
        // an error.
        std::string error = "-", referenceError = "-";
        bool ok = PngCodec::decode(c.bytes, decoded, &error);
        // The cases do not say whether libpng accepts a file. What counts is that the fallback
        // ends the same way, with the same message and pixels.
        EXPECT_EQ(ok, PngCodec::decodeWithLibpng(c.bytes.data(), c.bytes.size(), reference, &referenceError));
        EXPECT_EQ(error, referenceError);
        EXPECT_EQ(decoded.rgba, reference.rgba);
    }
}

TEST(PngReaderTest, OpenKnowsTheSizeAndFinishGivesThePixels) {
    Layout greyAlpha{"grey with alpha", 4, 2, {}};
    std::vector<uint8_t> bytes = makeFile(greyAlpha, 11, 7, {4, 2});
    PngReader reader;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size()));
    EXPECT_EQ(reader.getWidth(), 11);
    EXPECT_EQ(reader.getHeight(), 7);
    // The file's bytes are no longer needed once open returns.
    Image expected;
    ASSERT_TRUE(PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), expected));
    // Overwrites the bytes in place, so a reader that still looked at them would see zeros. The
    // expected picture has to be decoded before this.
    bytes.assign(bytes.size(), 0);
    Image image = reader.finish();
    EXPECT_EQ(image.width, 11);
    EXPECT_EQ(image.rgba, expected.rgba);
}

TEST(PngReaderTest, RowRangesFinishedInAnyOrderGiveTheWholePicture) {
    // Rows that need the row above (up, average, paeth) in runs between rows that do not.
    const std::vector<uint8_t> filters = {4, 3, 2, 0, 4, 4, 4, 1, 2, 3, 3, 3, 3, 0, 1, 4, 2, 4, 4, 4, 0};
    const Layout layouts[] = {{"rgba", 6, 4, {}}, {"grey with alpha", 4, 2, {}}};
    for (const Layout& layout : layouts) {
        std::vector<uint8_t> bytes = makeFile(layout, 9, uint32_t(filters.size()), filters);
        Image expected;
        ASSERT_TRUE(PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), expected));
        for (size_t parts = 1; parts <= 8; ++parts) {
            SCOPED_TRACE(std::string(layout.name) + " in " + std::to_string(parts) + " parts");
            PngReader reader;
            ASSERT_TRUE(reader.open(bytes.data(), bytes.size()));
            std::vector<std::pair<size_t, size_t>> ranges = reader.splitRows(parts);
            ASSERT_FALSE(ranges.empty());
            EXPECT_LE(ranges.size(), parts);
            EXPECT_EQ(ranges.front().first, 0u);
            EXPECT_EQ(ranges.back().second, filters.size());
            for (size_t i = 0; i < ranges.size(); ++i) {
                EXPECT_LT(ranges[i].first, ranges[i].second);
                if (i > 0) {
                    // Together with the checks on the first and last range, this means each row is
                    // in exactly one range.
                    EXPECT_EQ(ranges[i].first, ranges[i - 1].second);
                    // Filters 0 and 1 use only bytes of their own row. The first range is exempt,
                    // as PNG takes the row above the picture as zeros.
                    EXPECT_LE(filters[ranges[i].first], 1) << "range " << i << " needs the row above";
                }
            }
            Image image = reader.makeImage();
            // Runs from the bottom up, so each range is finished while the rows above it are still
            // missing from the image. A range that depended on them would give wrong pixels.
            for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
                reader.finishRows(image, range->first, range->second);
            EXPECT_EQ(image.rgba, expected.rgba);
        }
    }
}

} // namespace
