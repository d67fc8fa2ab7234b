#include "engine/audio/SilentAudioEngine.h"

#include <algorithm>

namespace engine {

int SilentAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    ended = false;
    played.push_back({path, loop, pitch, pan, gain});
    return nextId++;
}

void SilentAudioEngine::preloadEffect(const std::string& path) {
    ended = false;
    if (std::find(preloaded.begin(), preloaded.end(), path) == preloaded.end())
        preloaded.push_back(path);
}

void SilentAudioEngine::unloadEffect(const std::string& path) {
    preloaded.erase(std::remove(preloaded.begin(), preloaded.end(), path), preloaded.end());
}

void SilentAudioEngine::stopEffect(int) {}

void SilentAudioEngine::stopAllEffects() {
    ++stopAllCount;
}

void SilentAudioEngine::end() {
    ended = true;
    preloaded.clear();
}

void SilentAudioEngine::clearRecord() {
    played.clear();
    preloaded.clear();
    stopAllCount = 0;
}

} // namespace engine
