#pragma once

#include "engine/base/Ref.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Loads pictures from the resources folder once and shares them: sprites and bitmap-font labels ask
// here for their textures. The cache holds one reference to every texture it made; a file that could
// not be loaded is remembered too, so asking again every frame costs nothing and logs nothing. Its
// pictures can read their file again, so the renderer may let their pixels go once uploaded.
// Main thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture for a resource path (decoded on first use), or null with one log line when the file
    // is missing or not a picture. The returned pointer stays valid while the cache or a caller holds it.
    Texture2D* addImage(const std::string& path);
    // The cached texture, or null; never loads.
    Texture2D* getTextureForKey(const std::string& path) const;
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    // Drops every texture and every remembered failure (after the resources folder changes).
    void removeAllTextures();
    size_t getTextureCount() const { return textures.size(); }
    // Whether a picture's pixels are decoded as it loads (large ones on the workers), or only when
    // first asked for: a run that draws nothing (the autoplay) then decodes nothing. On by default.
    void setDecodesAhead(bool ahead) { decodesAhead = ahead; }

    // Pictures with fewer pixels are finished on the main thread when first drawn: handing them over
    // costs more than it saves.
    static constexpr size_t minPixelsFinishedAside = 256 * 256;

private:
    TextureCache();
    // Null with the reason when the bytes are not a usable picture.
    Texture2D* loadTexture(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason);
    // The file's pixels, or none when it no longer reads.
    static Image decodeFile(const std::string& path);

    // Declared first so that it goes last, after every texture that may still wait on it.
    WorkerPool workers;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures;
    std::unordered_set<std::string> failures;
    bool decodesAhead = true;
};

} // namespace engine
