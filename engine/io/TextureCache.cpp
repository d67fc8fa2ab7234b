#include "engine/io/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/PngReader.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

// Enough to finish a scene's large pictures side by side, leaving a core to the main thread.
unsigned countWorkers() {
    unsigned cores = WorkerPool::countUsableCores();
    return cores > 1 ? std::min(cores - 1, 8u) : 1;
}

// One large picture finished in row ranges on several workers. Whichever range comes first makes the
// picture, and whichever ends last hands it over. The ranges are taken in turn, by the workers or by
// the main thread once it needs the picture, so it never waits for a range nobody has started.
struct FinishingPicture {
    PngReader reader;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::once_flag made;
    Image image;
    std::atomic<size_t> nextRange{0};
    // Ranges not yet ended. It must be set before the first range is posted, or an early finisher
    // would miscount.
    std::atomic<size_t> remaining{0};
    std::atomic<bool> failed{false};
    std::promise<Image> done;

    // Finishes the next range nobody has taken; false when none is left.
    bool finishNextRange() {
        size_t index = nextRange++;
        if (index >= ranges.size())
            return false;
        finishRange(index);
        return true;
    }

    void finishRange(size_t index) {
        try {
            // Other ranges wait here until the image exists. If making it throws, the flag stays
            // unset and the next range tries again.
            std::call_once(made, [this] { image = reader.makeImage(); });
            reader.finishRows(image, ranges[index].first, ranges[index].second);
        } catch (const std::exception&) {
            failed = true;
        }
        // Failed ranges count down too; otherwise the promise would never be fulfilled and its
        // waiter would hang. Since failed is set before the decrement, the last range sees a
        // failure from any other.
        if (--remaining > 0)
            return;
        if (failed)
            done.set_exception(std::make_exception_ptr(std::runtime_error("out of memory")));
        else
            done.set_value(std::move(image));
    }
};

} // namespace

TextureCache::TextureCache() : workers(countWorkers()) {}

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (auto found = textures.find(path); found != textures.end())
        return found->second.get();
    if (failures.count(path))
        return nullptr;

    FileUtils* files = FileUtils::getInstance();
    std::string reason;
    Texture2D* texture = nullptr;
    if (files->fullPathForFilename(path).empty())
        reason = "file not found";
    else
        texture = loadTexture(path, files->getDataFromFile(path), reason);
    if (!texture) {
        Log::format("TextureCache", "cannot load \"%s\": %s", path.c_str(), reason.c_str());
        failures.insert(path);
        return nullptr;
    }
    // The reloader owns a copy of the path and calls a static method, so it does not depend on
    // this cache entry.
    texture->setReloader([path] { return decodeFile(path); });
    textures.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
}

// Tries the decoders in the same order as loadTexture, so a reloaded picture takes the same route
// as the first time.
Image TextureCache::decodeFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    Image image;
    if (!PngReader::read(bytes.data(), bytes.size(), image))
        PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), image, nullptr);
    return image;
}

Texture2D* TextureCache::loadTexture(const std::string& path, const std::vector<uint8_t>& bytes,
                                     std::string& reason) {
    PngReader reader;
    if (reader.open(bytes.data(), bytes.size())) {
        int width = reader.getWidth(), height = reader.getHeight();
        if (!decodesAhead)
            return Texture2D::createWithPendingImage(
                width, height, std::async(std::launch::deferred, [path] { return decodeFile(path); }));
        // Finished when first drawn: a picture the first frame does not show costs it nothing.
        if (size_t(width) * size_t(height) < minPixelsFinishedAside) {
            auto small = std::make_shared<PngReader>(std::move(reader));
            return Texture2D::createWithPendingImage(
                width, height, std::async(std::launch::deferred, [small] { return small->finish(); }));
        }
        auto picture = std::make_shared<FinishingPicture>();
        size_t parts =
            std::min<size_t>(workers.getThreadCount(), size_t(width) * height / minPixelsFinishedAside);
        picture->ranges = reader.splitRows(parts);
        picture->reader = std::move(reader);
        picture->remaining = picture->ranges.size();
        std::future<Image> pixels = picture->done.get_future();
        for (size_t range = 0; range < picture->ranges.size(); ++range)
            workers.post([picture] { picture->finishNextRange(); });
        // Weak: once the workers are done with the picture, its inflated rows go.
        std::weak_ptr<FinishingPicture> unfinished = picture;
        return Texture2D::createWithPendingImage(width, height, std::move(pixels), [unfinished] {
            if (std::shared_ptr<FinishingPicture> still = unfinished.lock())
                while (still->finishNextRange()) {
                }
        });
    }
    Image image;
    if (!PngCodec::decodeWithLibpng(bytes.data(), bytes.size(), image, &reason)) {
        reason = "not a usable picture (" + reason + ")";
        return nullptr;
    }
    return Texture2D::createWithImage(std::move(image));
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures.find(path);
    return found == textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        // A count of 1 is the cache's own reference. erase returns the next entry, so the loop
        // advances only when it keeps one.
        if (it->second->getReferenceCount() == 1)
            it = textures.erase(it);
        else
            ++it;
    }
}

// Textures still held elsewhere survive, but the next request for their path loads a new one.
void TextureCache::removeAllTextures() {
    textures.clear();
    failures.clear();
}

} // namespace engine
