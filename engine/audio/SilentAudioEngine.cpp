/*
 * Records audio calls in memory instead of making sound. Effects and music starts are appended to
 * lists, while the music path, state and gain describe the loop as it would be at this moment.
 * Playing or preloading clears the ended flag that end sets, which mirrors an engine that starts
 * again on demand.
 */
#include "engine/audio/SilentAudioEngine.h"

#include <algorithm>

namespace engine {

int SilentAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    ended = false;
    played.push_back({path, loop, pitch, pan, gain});
    // Ids count up from 1, which keeps them apart from INVALID_ID, -1.
    return nextId++;
}

void SilentAudioEngine::preloadEffect(const std::string& path) {
    ended = false;
    // A path is listed once however often it is preloaded.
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

void SilentAudioEngine::playMusic(const std::string& path, float gain) {
    ended = false;
    startedMusic.push_back(path);
    musicPath = path;
    musicState = MusicState::Playing;
    musicGain = gain;
}

void SilentAudioEngine::setMusicGain(float gain) {
    musicGain = gain;
}

void SilentAudioEngine::pauseMusic() {
    // Pausing while stopped must not lead to Paused, or a later resume would report music playing
    // without a path.
    if (musicState == MusicState::Playing)
        musicState = MusicState::Paused;
}

void SilentAudioEngine::resumeMusic() {
    if (musicState == MusicState::Paused)
        musicState = MusicState::Playing;
}

void SilentAudioEngine::stopMusic() {
    musicPath.clear();
    musicState = MusicState::Stopped;
}

// Forgets the preloaded sounds and the current music but keeps the history of played effects and
// started music.
void SilentAudioEngine::end() {
    ended = true;
    preloaded.clear();
    stopMusic();
}

// Empties the call history alone: the current music, its gain, the ended flag and the id counter
// carry on.
void SilentAudioEngine::clearRecord() {
    played.clear();
    preloaded.clear();
    startedMusic.clear();
    stopAllCount = 0;
}

} // namespace engine
