/*
 * Converts between PNG bytes in memory and RGBA8 images. Decoding tries PngReader first and falls
 * back to libpng, which also supplies the error text. Encoding checks the image, repacks its
 * pixels into the file's sample layout with packImage, then has libpng write those rows into a
 * vector. Both libpng paths share a CodecState with the callbacks, and an error jumps from onError
 * back into readImage or writeImage. The public methods own the buffers and the libpng structs, so
 * they can clean up after a jump and hand over a result only on success.
 */
#include "engine/io/PngCodec.h"

#include "engine/io/PngReader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <png.h>

namespace engine {

namespace {

// What libpng's callbacks share with us. Plain data only: libpng leaves by longjmp, which runs no
// destructors.
struct CodecState {
    // The three input fields serve readBytes and stay unused when encoding; output serves
    // writeBytes and stays null when decoding.
    const uint8_t* input = nullptr;
    size_t inputLength = 0;
    size_t inputOffset = 0;
    std::vector<uint8_t>* output = nullptr;
    // A fixed array, so an error can be recorded without allocating and still be read after the
    // libpng structs are destroyed.
    char message[160] = "";
};

// libpng requires that its error handler does not return. The text is copied first, cut to 159
// characters if longer, because libpng's message may not outlive the jump.
void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<CodecState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {
    // Warnings (odd colour profiles, unknown chunks) never stop a picture from loading.
}

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    // inputOffset never exceeds inputLength, so the subtraction cannot wrap, while adding count to
    // the offset could. With 100 bytes and offset 90, a request for 20 exceeds the 10 left and
    // ends the decode.
    if (count > state->inputLength - state->inputOffset)
        png_error(png, "file is truncated");
    std::memcpy(out, state->input + state->inputOffset, count);
    state->inputOffset += count;
}

void writeBytes(png_structp png, png_bytep data, size_t count) {
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    state->output->insert(state->output->end(), data, data + count);
}

// Nothing to flush: writeBytes has already put the data in the vector.
void flushBytes(png_structp) {}

void setError(std::string* error, const std::string& message) {
    if (error)
        *error = message;
}

// PNG stores its integers with the high byte first: 00 00 20 00 gives 8192. Each byte is widened
// before the shift so that the top one does not land in a sign bit.
uint32_t readBigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// libpng refuses a picture beyond our limits as "Invalid IHDR data"; say what is wrong with it instead.
// Empty when the header is within the limits or is not there to read.
std::string describeOversize(const uint8_t* bytes, size_t length) {
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so width starts at 16,
    // height at 20, and both end at 24.
    if (length < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return "";
    const uint32_t width = readBigEndian32(bytes + 16);
    const uint32_t height = readBigEndian32(bytes + 20);
    const auto limit = uint32_t(PngCodec::maxDimension);
    if (width <= limit && height <= limit)
        return "";
    return "picture is too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, at most " + std::to_string(limit) + " x " + std::to_string(limit);
}

// The setjmp frame: every object with a destructor lives in the caller, so a longjmp back here skips none.
bool readImage(png_structp png, png_infop info, CodecState& state, Image& image,
               std::vector<png_bytep>& rows) {
    // Returns 0 when first called and nonzero when onError jumps back, so any libpng failure below
    // comes out here as false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &state, readBytes);
    // Must precede png_read_info, which checks the header against these limits.
    png_set_user_limits(png, PngCodec::maxDimension, PngCodec::maxDimension);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    // Whatever the file holds becomes 8-bit RGBA: palettes and small greys expand, tRNS becomes alpha,
    // 16-bit samples scale down with rounding, grey spreads to RGB and a missing alpha is opaque.
    png_set_expand(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image run all the passes of an interlaced file. Like the conversions above, it
    // has to be requested before png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes this many bytes through each row pointer, so any other size would not match
    // the rows laid out below.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected pixel layout after conversion");

    image.width = int(width);
    image.height = int(height);
    // Widened to size_t before multiplying. The largest accepted picture, 8192 x 8192, takes
    // 268435456 bytes.
    image.rgba.resize(size_t(width) * height * 4);
    // The pointers lead into image.rgba, which must not be resized until reading is done.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.rgba.data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    return true;
}

// What packImage hands to writeImage: rows of rowBytes each, ready to be stored, and for palette
// images the colours with their alphas. The alpha list may be shorter than the colour list.
struct PackedImage {
    int colorType = PNG_COLOR_TYPE_RGBA;
    std::vector<uint8_t> bytes;
    size_t rowBytes = 0;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
};

// Samples stored per pixel, which for a palette is the single index.
int channelsOf(PngCodec::Format format) {
    switch (format) {
    case PngCodec::Format::Rgba:
        return 4;
    case PngCodec::Format::Rgb:
        return 3;
    case PngCodec::Format::GreyAlpha:
        return 2;
    case PngCodec::Format::Grey:
    case PngCodec::Format::Palette:
        return 1;
    }
    return 4;
}

// Turns RGBA8 pixels into the file's sample layout, so libpng writes rows without transformations.
bool packImage(const Image& image, const PngCodec::EncodeOptions& options, PackedImage& packed,
               std::string* error) {
    using Format = PngCodec::Format;
    int depth = options.bitDepth;
    bool smallDepthAllowed = options.format == Format::Grey || options.format == Format::Palette;
    // Palette stops at 8 bits because PNG indices are no wider; only the one-sample formats may go
    // below 8.
    bool depthValid = depth == 8 || (depth == 16 && options.format != Format::Palette) ||
                      (smallDepthAllowed && (depth == 1 || depth == 2 || depth == 4));
    if (!depthValid) {
        setError(error, "bit depth does not suit the format");
        return false;
    }
    switch (options.format) {
    case Format::Rgba:
        packed.colorType = PNG_COLOR_TYPE_RGBA;
        break;
    case Format::Rgb:
        packed.colorType = PNG_COLOR_TYPE_RGB;
        break;
    case Format::GreyAlpha:
        packed.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    case Format::Grey:
        packed.colorType = PNG_COLOR_TYPE_GRAY;
        break;
    case Format::Palette:
        packed.colorType = PNG_COLOR_TYPE_PALETTE;
        break;
    }

    // Samples in file order, before packing into bits.
    const size_t pixelCount = size_t(image.width) * image.height;
    std::vector<unsigned> samples;
    samples.reserve(pixelCount * channelsOf(options.format));
    std::map<uint32_t, unsigned> paletteIndex;
    // The largest value a sample can hold, and for a palette also the last usable index: 3 at
    // depth 2.
    const unsigned maxSample = (1u << depth) - 1;
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint8_t* pixel = &image.rgba[i * 4];
        // Maps 0..255 onto 0..maxSample, rounding to nearest. At depth 2, 128 gives (384 + 127) /
        // 255 = 2; at depth 16 it gives 32896, and 255 always reaches maxSample.
        auto scaled = [&](uint8_t value) { return (unsigned(value) * maxSample + 127) / 255; };
        switch (options.format) {
        case Format::Rgba:
            for (int c = 0; c < 4; ++c)
                samples.push_back(scaled(pixel[c]));
            break;
        case Format::Rgb:
            for (int c = 0; c < 3; ++c)
                samples.push_back(scaled(pixel[c]));
            break;
        case Format::GreyAlpha:
            samples.push_back(scaled(pixel[0]));
            samples.push_back(scaled(pixel[3]));
            break;
        case Format::Grey:
            samples.push_back(scaled(pixel[0]));
            break;
        case Format::Palette: {
            // Alpha is part of the key, so one colour at two opacities takes two entries.
            uint32_t key =
                uint32_t(pixel[0]) << 24 | uint32_t(pixel[1]) << 16 | uint32_t(pixel[2]) << 8 | pixel[3];
            // A new colour gets the next free index; a known one keeps the index it had, and the
            // offered value is ignored.
            auto [entry, added] = paletteIndex.emplace(key, unsigned(packed.palette.size()));
            if (added) {
                // Tested before the entry is added: at depth 2 the fifth colour finds four
                // entries, 4 > 3, and the encode fails.
                if (packed.palette.size() > maxSample) {
                    setError(error, "too many colours for the palette");
                    return false;
                }
                packed.palette.push_back(png_color{pixel[0], pixel[1], pixel[2]});
                packed.paletteAlpha.push_back(pixel[3]);
            }
            samples.push_back(entry->second);
            break;
        }
        }
    }
    // tRNS only needs to reach the last translucent entry.
    while (!packed.paletteAlpha.empty() && packed.paletteAlpha.back() == 255)
        packed.paletteAlpha.pop_back();

    const size_t samplesPerRow = size_t(image.width) * channelsOf(options.format);
    // Every row starts on a byte boundary, so the bits round up: 5 samples at depth 2 are 10 bits
    // and take 2 bytes.
    packed.rowBytes = (samplesPerRow * depth + 7) / 8;
    // Must start as zeros, because small samples are merged in with OR; the unused bits at a row's
    // end stay zero too.
    packed.bytes.assign(packed.rowBytes * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = &packed.bytes[size_t(y) * packed.rowBytes];
        const unsigned* rowSamples = &samples[size_t(y) * samplesPerRow];
        for (size_t s = 0; s < samplesPerRow; ++s) {
            unsigned value = rowSamples[s];
            if (depth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                row[s * 2] = uint8_t(value >> 8);
                row[s * 2 + 1] = uint8_t(value);
            } else if (depth == 8) {
                row[s] = uint8_t(value);
            } else {
                size_t bit = s * depth;
                // The leftmost sample takes the highest bits. At depth 2, sample 5 starts at bit
                // 10, so it goes into byte 1 shifted left by 8 - 2 - 2 = 4.
                row[bit / 8] |= uint8_t(value << (8 - depth - bit % 8));
            }
        }
    }
    return true;
}

bool writeImage(png_structp png, png_infop info, CodecState& state, const Image& image,
                const PngCodec::EncodeOptions& options, PackedImage& packed, std::vector<png_bytep>& rows) {
    // Errors raised by any call below return here; the vectors belong to encode, which frees them
    // normally.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &state, writeBytes, flushBytes);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), options.bitDepth,
                 packed.colorType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (packed.colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette has to be set before png_write_info, which writes the chunks that precede
        // the pixels.
        png_set_PLTE(png, info, packed.palette.data(), int(packed.palette.size()));
        if (!packed.paletteAlpha.empty())
            png_set_tRNS(png, info, packed.paletteAlpha.data(), int(packed.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    // Takes the full set of rows and makes the interlace passes itself when they were asked for.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

} // namespace

bool PngCodec::decode(const uint8_t* bytes, size_t length, Image& image, std::string* error) {
    // PngReader::read assigns image only when it succeeds, so the fallback starts with the
    // caller's image untouched. When the quick path succeeds, *error is not written.
    return PngReader::read(bytes, length, image) || decodeWithLibpng(bytes, length, image, error);
}

bool PngCodec::decodeWithLibpng(const uint8_t* bytes, size_t length, Image& image, std::string* error) {
    // The length test comes first because png_sig_cmp reads 8 bytes.
    if (!bytes || length < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        setError(error, "not a PNG file");
        return false;
    }
    if (std::string oversize = describeOversize(bytes, length); !oversize.empty()) {
        setError(error, oversize);
        return false;
    }
    // Has to outlive the libpng struct, which keeps a pointer to it for the callbacks.
    CodecState state;
    state.input = bytes;
    state.inputLength = length;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        setError(error, "out of memory");
        return false;
    }
    // Decoding goes into a local image, so a failure halfway leaves the caller's picture as it
    // was.
    Image decoded;
    std::vector<png_bytep> rows;
    bool ok = readImage(png, info, state, decoded, rows);
    // Destroyed on success and failure alike; the message lives in state and is still there
    // afterwards.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        setError(error, state.message);
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool PngCodec::decode(const std::vector<uint8_t>& bytes, Image& image, std::string* error) {
    return decode(bytes.data(), bytes.size(), image, error);
}

bool PngCodec::encode(const Image& image, std::vector<uint8_t>& bytes, const EncodeOptions& options,
                      std::string* error) {
    // packImage reads four bytes for each pixel without further checks, so the buffer must match
    // exactly: a 2 x 3 image needs 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.width > maxDimension || image.height > maxDimension ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        setError(error, "image size does not match its pixels");
        return false;
    }
    PackedImage packed;
    if (!packImage(image, options, packed, error))
        return false;
    std::vector<png_bytep> rows(size_t(image.height));
    // The rows point into packed.bytes, so packed must stay unchanged until writeImage returns.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = packed.bytes.data() + size_t(y) * packed.rowBytes;

    std::vector<uint8_t> encoded;
    CodecState state;
    state.output = &encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        setError(error, "out of memory");
        return false;
    }
    bool ok = writeImage(png, info, state, image, options, packed, rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        setError(error, state.message);
        return false;
    }
    // The caller's vector is replaced only now, so a failed encode leaves its contents alone.
    bytes = std::move(encoded);
    return true;
}

bool PngCodec::encode(const Image& image, std::vector<uint8_t>& bytes, std::string* error) {
    return encode(image, bytes, EncodeOptions(), error);
}

bool PngCodec::writeFile(const Image& image, const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    // Encoding comes before the file is opened, since opening truncates: a picture that cannot be
    // encoded leaves an existing file intact.
    if (!encode(image, bytes, error))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the stream's buffer, so the check below also catches a write that fails only
    // at this point.
    out.close();
    if (!out) {
        setError(error, ("cannot write " + path).c_str());
        return false;
    }
    return true;
}

} // namespace engine
