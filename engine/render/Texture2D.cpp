/*
 * Holds a picture's pixels and size, and fetches the pixels lazily. They come from the image given
 * at creation, from a future filled elsewhere, or from a reloader; getImage tries the future
 * first, then the reloader if there are still no pixels. Changing the pixels drops the reloader,
 * since it would bring back the old picture, and raises the version.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"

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

Texture2D* Texture2D::createWithPendingImage(int width, int height, std::future<Image> pixels,
                                             std::function<void()> hurry) {
    // The size with no bytes yet: width and height can be read without waiting, and the arriving
    // picture is checked against them.
    auto* texture = new Texture2D(Image{width, height, {}});
    texture->pending = std::move(pixels);
    texture->hurry = std::move(hurry);
    texture->autorelease();
    return texture;
}

void Texture2D::takePendingImage() const {
    if (!pending.valid())
        return;
    if (hurry)
        hurry();
    try {
        // get() leaves the future invalid even when it throws, so a failed picture is waited for
        // and logged only once.
        Image arrived = pending.get();
        if (arrived.width == image.width && arrived.height == image.height &&
            arrived.rgba.size() == size_t(arrived.width) * size_t(arrived.height) * 4)
            image = std::move(arrived);
        else
            Log::format("Texture2D", "the pixels of a %d x %d picture came at %d x %d: dropped", image.width,
                        image.height, arrived.width, arrived.height);
    } catch (const std::exception& error) {
        Log::format("Texture2D", "the pixels of a %d x %d picture never came: %s", image.width, image.height,
                    error.what());
    }
}

const Image& Texture2D::getImage() const {
    takePendingImage();
    // Also covers a pending picture that failed. If the reloader fails too, the pixels stay empty
    // and the next call tries again.
    if (reloader && image.rgba.empty() && image.width > 0 && image.height > 0) {
        Image again = reloader();
        if (again.width == image.width && again.height == image.height &&
            again.rgba.size() == size_t(again.width) * size_t(again.height) * 4)
            image = std::move(again);
        else
            Log::format("Texture2D", "the pixels of a %d x %d picture could not be made again", image.width,
                        image.height);
    }
    return image;
}

void Texture2D::setReloader(std::function<Image()> reload) {
    reloader = std::move(reload);
}

void Texture2D::releasePixels() const {
    // Without a reloader these bytes could not be made again, and while the future is pending
    // there is nothing to drop.
    if (!reloader || pending.valid())
        return;
    image.rgba = PixelBytes();
}

void Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    getImage();
    // Pixels that never came: nothing to write into.
    if (image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return;
    int right = std::min(x + width, image.width);
    int bottom = std::min(y + height, image.height);
    for (int row = std::max(y, 0); row < bottom; ++row) {
        int left = std::max(x, 0);
        if (left >= right)
            break;
        // Skips the source pixels clipped off at the top and left: with x = -2 and width 5, left
        // is 0 and each row is read from its third pixel, 8 bytes in.
        const uint8_t* source = rgba + (size_t(row - y) * width + (left - x)) * 4;
        std::memcpy(&image.rgba[(size_t(row) * image.width + left) * 4], source, size_t(right - left) * 4);
    }
    // No longer what the reloader makes.
    reloader = nullptr;
    ++version;
}

void Texture2D::replaceImage(Image replacement) {
    // Whatever was still on its way is superseded.
    pending = std::future<Image>();
    image = std::move(replacement);
    // No longer what the reloader makes.
    reloader = nullptr;
    ++version;
}

} // namespace engine
