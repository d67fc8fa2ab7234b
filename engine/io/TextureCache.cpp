#include "engine/io/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/PngReader.h"

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

namespace engine {

namespace {

// Enough to finish a scene's large pictures side by side, leaving a core to the main thread.
unsigned countWorkers() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min(cores - 1, 4u) : 1;
}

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
        texture = loadTexture(files->getDataFromFile(path), reason);
    if (!texture) {
        Log::format("TextureCache", "cannot load \"%s\": %s", path.c_str(), reason.c_str());
        failures.insert(path);
        return nullptr;
    }
    textures.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
}

Texture2D* TextureCache::loadTexture(const std::vector<uint8_t>& bytes, std::string& reason) {
    PngReader reader;
    if (reader.open(bytes.data(), bytes.size())) {
        int width = reader.getWidth(), height = reader.getHeight();
        if (size_t(width) * size_t(height) < minPixelsFinishedAside)
            return Texture2D::createWithImage(reader.finish());
        auto job = std::make_shared<std::packaged_task<Image()>>(
            [opened = std::move(reader)]() mutable { return opened.finish(); });
        std::future<Image> pixels = job->get_future();
        workers.post([job] { (*job)(); });
        return Texture2D::createWithPendingImage(width, height, std::move(pixels));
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
        if (it->second->getReferenceCount() == 1)
            it = textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures.clear();
    failures.clear();
}

} // namespace engine
