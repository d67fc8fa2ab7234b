/*
 * Checks and decodes still WebP pictures with libwebp. Both readSize and decode go through the
 * same gate: signature, header, no animation, size limit. Only then does decode allocate pixels
 * and let libwebp write into them. Failures return false and, when the caller passed a string,
 * leave a short reason in it.
 */
#include "engine/io/WebpCodec.h"

#include "engine/io/PngCodec.h"

#include <cstring>
#include <utility>
#include <webp/decode.h>

namespace engine {

namespace {

void setError(std::string* error, const std::string& message) {
    if (error)
        *error = message;
}

std::string describeStatus(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "uses a feature not supported here";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "file is truncated";
    default:
        return "damaged WebP data";
    }
}

} // namespace

bool WebpCodec::isWebp(const uint8_t* bytes, size_t length) {
    // The length test comes first so neither compare reads past the buffer; bytes 4 to 7, the RIFF
    // length, are not checked.
    return bytes && length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

bool WebpCodec::readSize(const uint8_t* bytes, size_t length, int& width, int& height, std::string* error) {
    if (!isWebp(bytes, length)) {
        setError(error, "not a WebP file");
        return false;
    }
    WebPBitstreamFeatures features;
    VP8StatusCode status = WebPGetFeatures(bytes, length, &features);
    if (status != VP8_STATUS_OK) {
        setError(error, describeStatus(status));
        return false;
    }
    if (features.has_animation) {
        setError(error, "animated WebP is not supported");
        return false;
    }
    // Tested before decode sizes its buffer from these numbers, so a tiny file cannot demand a
    // huge allocation.
    if (features.width > PngCodec::maxDimension || features.height > PngCodec::maxDimension) {
        setError(error, "picture is too large: " + std::to_string(features.width) + " x " +
                            std::to_string(features.height) + " pixels");
        return false;
    }
    width = features.width;
    height = features.height;
    return true;
}

bool WebpCodec::decode(const uint8_t* bytes, size_t length, Image& image, std::string* error) {
    int width = 0, height = 0;
    if (!readSize(bytes, length, width, height, error))
        return false;
    Image decoded;
    decoded.width = width;
    decoded.height = height;
    // Widened before multiplying so the product is not computed in int; 3 x 2 pixels give 24
    // bytes, with a stride of 12.
    decoded.rgba.resize(size_t(width) * size_t(height) * 4);
    // Straight into the picture, as RGBA that is not premultiplied, like every decoded picture.
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    config.output.colorspace = MODE_RGBA;
    // libwebp writes into decoded.rgba and does not own it, so WebPFreeDecBuffer leaves the pixels
    // alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded.rgba.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = decoded.rgba.size();
    VP8StatusCode status = WebPDecode(bytes, length, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        setError(error, describeStatus(status));
        return false;
    }
    // Reached only on success, which keeps the caller's picture intact after a failed decode.
    image = std::move(decoded);
    return true;
}

} // namespace engine
