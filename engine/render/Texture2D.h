#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

// Decoded RGBA pixels (8 bits a channel, not premultiplied), rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A picture the renderer can draw. The pixels stay in memory: the backend uploads them and uploads
// again whenever `getVersion` changes (glyph atlases grow while text is laid out).
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);

    int getPixelsWide() const { return image.width; }
    int getPixelsHigh() const { return image.height; }
    const Image& getImage() const { return image; }
    // Unique for the life of the process, so the backend can key its uploads on it.
    uint64_t getId() const { return id; }
    unsigned getVersion() const { return version; }

    // Copies a block of RGBA pixels into the texture at (x, y) and bumps the version.
    void updateRegion(int x, int y, int width, int height, const uint8_t* rgba);
    // Replaces the whole picture (a grown atlas) and bumps the version.
    void replaceImage(Image replacement);

private:
    explicit Texture2D(Image image);

    Image image;
    uint64_t id;
    unsigned version = 1;
};

} // namespace engine
