// The PNG decoder every packaged picture goes through.
#include "FuzzInput.h"
#include "engine/io/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    std::string error;
    // Refused data is a valid outcome. The sides are widened before multiplying; a 2 × 3 picture
    // needs 24 bytes.
    if (engine::PngCodec::decode(data, size, image, &error))
        FuzzInput::check(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4,
                         "a decoded picture has four bytes a pixel");
    return 0;
}
