#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded RGBA pixels (8 bits a channel, not premultiplied), rows from the top: what the picture codecs
// read and write and what a texture holds, so neither has to know the other.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

} // namespace engine
