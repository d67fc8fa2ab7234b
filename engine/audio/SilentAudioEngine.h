#pragma once

#include "engine/audio/AudioEngine.h"

#include <vector>

namespace engine {

// Plays nothing but keeps the calls, so a machine without an audio device runs the game unchanged
// and tests can see which effects the game asked for.
class SilentAudioEngine : public AudioEngine {
public:
    struct PlayedEffect {
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void end() override;

    const std::vector<PlayedEffect>& getPlayedEffects() const { return played; }
    const std::vector<std::string>& getPreloadedEffects() const { return preloaded; }
    int getStopAllCount() const { return stopAllCount; }
    bool isEnded() const { return ended; }
    void clearRecord();

private:
    std::vector<PlayedEffect> played;
    std::vector<std::string> preloaded;
    int stopAllCount = 0;
    int nextId = 1;
    bool ended = false;
};

} // namespace engine
