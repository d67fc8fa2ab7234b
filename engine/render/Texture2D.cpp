#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {

std::atomic<uint64_t> nextTextureId{1};

} // namespace

Texture2D::Texture2D(Image image) : image(std::move(image)), id(nextTextureId++) {}

Texture2D* Texture2D::createWithImage(Image image) {
    auto* texture = new Texture2D(std::move(image));
    texture->autorelease();
    return texture;
}

void Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    int right = std::min(x + width, image.width);
    int bottom = std::min(y + height, image.height);
    for (int row = std::max(y, 0); row < bottom; ++row) {
        int left = std::max(x, 0);
        if (left >= right)
            break;
        const uint8_t* source = rgba + (size_t(row - y) * width + (left - x)) * 4;
        std::memcpy(&image.rgba[(size_t(row) * image.width + left) * 4], source, size_t(right - left) * 4);
    }
    ++version;
}

void Texture2D::replaceImage(Image replacement) {
    image = std::move(replacement);
    ++version;
}

} // namespace engine
