#pragma once

#include <memory>
#include <string>

namespace engine {

// Sound effects and the one music loop as the game plays them. One implementation is installed per
// process: SDL_mixer on the desktop, the silent one where there is no audio device (and in tests).
class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;

    static AudioEngine* getInstance();
    // Installs the implementation; null installs the silent one.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;
    // Returns an id for the playing effect, or INVALID_ID. A shut-down engine starts again here.
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    // Starts the music file looping forever in place of any other music; gain 0–1.
    virtual void playMusic(const std::string& path, float gain) = 0;
    virtual void setMusicGain(float gain) = 0;
    // Pausing keeps the place, resuming goes on from it; both do nothing without music.
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // Stops the music, releases the device and every loaded sound; the next preload or play starts again.
    virtual void end() = 0;
};

} // namespace engine
