#pragma once

#include "engine/audio/AudioEngine.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The desktop's sound effects and music through SDL_mixer (the music on its one music stream). The device
// opens on the first preload or play and closes on end(); with no usable device the engine says so in one log
// line and stays silent for the rest of its life, which is never an error. Paths are resolved through
// FileUtils; a missing or unreadable file is reported once per path.
//
// Pitch is ignored: SDL_mixer has no per-channel rate control. Gain is 0–1 (SDL_mixer cannot amplify),
// pan -1 (left) to 1 (right). SDL_mixer's device is process-wide, so only one of these may exist at a
// time. Main thread only.
class SdlMixerAudioEngine : public AudioEngine {
public:
    // NONE decodes without sounding (SDL's dummy audio driver), for checking the packaged sounds.
    enum class Output { DEVICE, NONE };

    explicit SdlMixerAudioEngine(Output output = Output::DEVICE) : output(output) {}
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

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

    // True while the effect with this id is still sounding.
    bool isEffectPlaying(int id) const;
    bool isDeviceOpen() const { return state == State::Open; }
    // True while music sounds (started and not paused).
    bool isMusicPlaying() const;
    // Why the file would not play as the game plays it, or "" when it would: an effect is decoded whole as
    // playEffect loads it; music is opened as playMusic opens it and then decoded whole too, so a loop that
    // breaks off midway is found. Opens the device.
    std::string findDecodeProblem(const std::string& path, bool isMusic);

private:
    enum class State { Closed, Open, Unavailable };

    bool openDevice();
    Mix_Chunk* loadChunk(const std::string& path);
    void reportBadPath(const std::string& path, const std::string& reason);
    int findChannel(int id) const;

    // Why the file at `path` cannot be opened as music, or "" with *loaded set.
    std::string openMusic(const std::string& path, Mix_Music** loaded);

    Output output;
    State state = State::Closed;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // The effect id each mixer channel is playing (or last played); ids are never reused.
    std::vector<int> channelEffects;
    int nextId = 1;
    // Owned; null while no music is loaded.
    Mix_Music* music = nullptr;
    std::set<std::string> reportedPaths;
};

} // namespace engine
