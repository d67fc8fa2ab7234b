#pragma once

#include "engine/base/Image.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <future>

namespace engine {

// A picture the renderer can draw. The backend uploads the pixels and uploads again whenever
// `getVersion` changes (glyph atlases grow while text is laid out). A picture that can make its pixels
// again (the texture cache's, from their files) lets them go once the backend holds its own copy, and
// makes them again when asked. Main thread only.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);
    // A texture whose size is known and whose pixels are still being made on another thread (the
    // texture cache finishes large pictures aside). The first call that needs the pixels waits for
    // them, after calling `hurry` (when given), which may make the part still queued on the caller's
    // thread, so a picture needed now never waits behind pictures needed later; pixels that never
    // arrive, or arrive at another size, leave the texture without any (the renderer skips it) and say
    // so in one log line.
    static Texture2D* createWithPendingImage(int width, int height, std::future<Image> pixels,
                                             std::function<void()> hurry = {});

    int getPixelsWide() const { return image.width; }
    int getPixelsHigh() const { return image.height; }
    // The pixels, made again first when they were let go.
    const Image& getImage() const;
    // Unique for the life of the process, so the backend can key its uploads on it.
    uint64_t getId() const { return id; }
    unsigned getVersion() const { return version; }

    // Copies a block of RGBA pixels into the texture at (x, y) and bumps the version.
    void updateRegion(int x, int y, int width, int height, const uint8_t* rgba);
    // Replaces the whole picture (a grown atlas) and bumps the version.
    void replaceImage(Image replacement);
    // How to make the same pixels again, for releasePixels.
    void setReloader(std::function<Image()> reload);
    // Lets the pixels go when a reloader can make them again (the picture is unchanged): for the
    // backend once its upload holds them. The size stays known.
    void releasePixels() const;

private:
    explicit Texture2D(Image image);
    void takePendingImage() const;

    // Filled in from `pending` on first use, which is why both may change under const.
    mutable Image image;
    mutable std::future<Image> pending;
    std::function<void()> hurry;
    std::function<Image()> reloader;
    uint64_t id;
    unsigned version = 1;
};

} // namespace engine
