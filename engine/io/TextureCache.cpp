#include "engine/io/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"

namespace engine {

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
    Image image;
    if (files->fullPathForFilename(path).empty()) {
        reason = "file not found";
    } else {
        std::vector<uint8_t> bytes = files->getDataFromFile(path);
        if (!PngCodec::decode(bytes, image, &reason))
            reason = "not a usable picture (" + reason + ")";
    }
    if (!reason.empty()) {
        Log::format("TextureCache", "cannot load \"%s\": %s", path.c_str(), reason.c_str());
        failures.insert(path);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    textures.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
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
