#pragma once

#include "engine/audio/AudioEngine.h"

#include <vector>

namespace engine {

// Plays nothing but keeps the calls, so a machine without an audio device runs the game unchanged
// and tests can see which effects and music the game asked for.
class SilentAudioEngine : public AudioEngine {
public:
    struct PlayedEffect {
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };
    enum class MusicState { Stopped, Playing, Paused };

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void playMusic(const std::string& path, float gain) override;
    void setMusicGain(float gain) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void end() override;

    const std::vector<PlayedEffect>& getPlayedEffects() const { return played; }
    const std::vector<std::string>& getPreloadedEffects() const { return preloaded; }
    int getStopAllCount() const { return stopAllCount; }
    bool isEnded() const { return ended; }
    // Every music start in order; the loop that would sound now, its state and gain.
    const std::vector<std::string>& getStartedMusic() const { return startedMusic; }
    const std::string& getMusicPath() const { return musicPath; }
    MusicState getMusicState() const { return musicState; }
    float getMusicGain() const { return musicGain; }
    void clearRecord();

private:
    std::vector<PlayedEffect> played;
    std::vector<std::string> preloaded;
    std::vector<std::string> startedMusic;
    std::string musicPath;
    MusicState musicState = MusicState::Stopped;
    float musicGain = 1.0f;
    int stopAllCount = 0;
    int nextId = 1;
    bool ended = false;
};

} // namespace engine
