/*
 * Plays effects on mixer channels and music on the separate music stream, opening the device when
 * first needed. An effect goes from path to decoded chunk, cached in chunks, then to a channel
 * whose slot in channelEffects records the id handed to the caller; later calls find the channel
 * again through that id. Music is loaded afresh for each playMusic and not cached. The state field
 * gates the mixer calls, and end() releases everything before closing the device, after which a
 * later play may open it again.
 */
#include "engine/sdl/SdlMixerAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enough for a busy screen of effects; grown on demand up to the cap.
constexpr int initialChannels = 16;
// Doubling from 16 gives 32, then 64; with all 64 channels busy a further effect is refused.
constexpr int maxChannels = 64;
// A new loop comes in over a short fade, so a change of screen does not cut in mid-bar.
constexpr int musicFadeInMs = 300;

} // namespace

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    end();
}

bool SdlMixerAudioEngine::openDevice() {
    if (state == State::Open)
        return true;
    // A failed open is remembered, so later plays neither retry the device nor log again.
    if (state == State::Unavailable)
        return false;
    // SDL picks its audio driver while the subsystem starts, so the hint has to come first.
    if (output == Output::NONE)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::format("SdlMixerAudioEngine", "no audio device (%s): sound stays off", SDL_GetError());
        state = State::Unavailable;
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::format("SdlMixerAudioEngine", "no audio device (%s): sound stays off", Mix_GetError());
        // Balances the SDL_InitSubSystem above, since end() does nothing unless the state is Open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state = State::Unavailable;
        return false;
    }
    // The packaged effects are mp3; a missing decoder shows up as a load failure for each file.
    Mix_Init(MIX_INIT_MP3);
    // Sized by what the mixer really allocated. The 0 marks a channel not yet used, as nextId
    // starts at 1.
    channelEffects.assign(size_t(Mix_AllocateChannels(initialChannels)), 0);
    state = State::Open;
    return true;
}

void SdlMixerAudioEngine::reportBadPath(const std::string& path, const std::string& reason) {
    // insert reports whether the path was new, so only the first reason for a path is logged, even
    // if a later failure differs.
    if (reportedPaths.insert(path).second)
        Log::format("SdlMixerAudioEngine", "%s: %s", path.c_str(), reason.c_str());
}

namespace {

// The path on disk of a packaged sound, or "" with the reason in *problem.
std::string findSoundFile(const std::string& path, const char* what, std::string* problem) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty() || !files->isFileExist(path)) {
        *problem = std::string("no such ") + what + " file";
        return "";
    }
    return fullPath;
}

// The whole sound decoded, or null with the reason in *problem.
Mix_Chunk* decodeWhole(const std::string& path, const char* what, std::string* problem) {
    std::string fullPath = findSoundFile(path, what, problem);
    if (fullPath.empty())
        return nullptr;
    // The mixer converts the sound to the opened device's format, so openDevice must have
    // succeeded before this. The caller owns the chunk.
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk)
        *problem = std::string("cannot decode: ") + Mix_GetError();
    return chunk;
}

} // namespace

Mix_Chunk* SdlMixerAudioEngine::loadChunk(const std::string& path) {
    auto found = chunks.find(path);
    if (found != chunks.end())
        return found->second;
    std::string problem;
    Mix_Chunk* chunk = decodeWhole(path, "sound", &problem);
    // A failure is not cached: the next play looks for the file again, though it logs nothing
    // more.
    if (!chunk) {
        reportBadPath(path, problem);
        return nullptr;
    }
    chunks.emplace(path, chunk);
    return chunk;
}

// When the file is not found *loaded is left untouched, so callers pass a pointer that is already
// null.
std::string SdlMixerAudioEngine::openMusic(const std::string& path, Mix_Music** loaded) {
    std::string problem;
    std::string fullPath = findSoundFile(path, "music", &problem);
    if (fullPath.empty())
        return problem;
    *loaded = Mix_LoadMUS(fullPath.c_str());
    return *loaded ? "" : std::string("cannot decode: ") + Mix_GetError();
}

std::string SdlMixerAudioEngine::findDecodeProblem(const std::string& path, bool isMusic) {
    if (!openDevice())
        return "no audio device to decode with";
    std::string problem;
    if (isMusic) {
        Mix_Music* opened = nullptr;
        problem = openMusic(path, &opened);
        // Freeing null does nothing, which covers a file that failed to open; the same holds for
        // the chunk below.
        Mix_FreeMusic(opened);
        if (!problem.empty())
            return problem;
    }
    // Goes round the chunks cache, so checking many files keeps none of them in memory.
    Mix_FreeChunk(decodeWhole(path, isMusic ? "music" : "sound", &problem));
    return problem;
}

int SdlMixerAudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                    float gain) {
    if (!openDevice())
        return INVALID_ID;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk)
        return INVALID_ID;
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(channelEffects.size()) < maxChannels) {
        channelEffects.resize(
            size_t(Mix_AllocateChannels(std::min(maxChannels, int(channelEffects.size()) * 2))));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(channelEffects.size()))
        return INVALID_ID;

    // A channel keeps the volume of its previous effect, so it is set on each play. A gain of 0.5
    // gives 64 of 128.
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Both sides at full registers no effect, so a centred effect costs nothing; channels are reused,
    // so the panning is set on every play.
    float clampedPan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, pan -1 gives left
    // 255 and right 0.
    auto left = Uint8(std::lround(255 * std::min(1.0f, 1 - clampedPan)));
    auto right = Uint8(std::lround(255 * std::min(1.0f, 1 + clampedPan)));
    Mix_SetPanning(channel, left, right);

    int id = nextId++;
    // Overwriting the slot retires the previous id, so a late stopEffect with it cannot halt this
    // newer sound.
    channelEffects[size_t(channel)] = id;
    return id;
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    if (openDevice())
        loadChunk(path);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto found = chunks.find(path);
    if (found == chunks.end())
        return;
    // A chunk must not be freed while a channel still reads it.
    for (int channel = 0; channel < int(channelEffects.size()); ++channel)
        if (Mix_GetChunk(channel) == found->second)
            Mix_HaltChannel(channel);
    Mix_FreeChunk(found->second);
    chunks.erase(found);
}

// A match may have finished already, because slots are not cleared when a sound ends;
// isEffectPlaying therefore asks the mixer too.
int SdlMixerAudioEngine::findChannel(int id) const {
    if (id == INVALID_ID || state != State::Open)
        return -1;
    auto found = std::find(channelEffects.begin(), channelEffects.end(), id);
    return found == channelEffects.end() ? -1 : int(found - channelEffects.begin());
}

void SdlMixerAudioEngine::stopEffect(int id) {
    int channel = findChannel(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

bool SdlMixerAudioEngine::isEffectPlaying(int id) const {
    int channel = findChannel(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioEngine::stopAllEffects() {
    if (state == State::Open)
        Mix_HaltChannel(-1);
}

void SdlMixerAudioEngine::playMusic(const std::string& path, float gain) {
    if (!openDevice())
        return;
    // The old music stops and music becomes null before the load, so a bad path leaves silence,
    // not the previous tune.
    stopMusic();
    std::string problem = openMusic(path, &music);
    if (!problem.empty()) {
        reportBadPath(path, problem);
        return;
    }
    // Set ahead of the fade, which rises to the volume in force.
    setMusicGain(gain);
    // -1 loops forever; the files loop on a bar line, so each restart is seamless.
    if (Mix_FadeInMusic(music, -1, musicFadeInMs) != 0)
        reportBadPath(path, std::string("cannot play: ") + Mix_GetError());
}

void SdlMixerAudioEngine::setMusicGain(float gain) {
    if (state == State::Open)
        Mix_VolumeMusic(int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudioEngine::pauseMusic() {
    // A non-null music implies an open device: playMusic sets it only after openDevice succeeds,
    // and end() clears it before closing.
    if (music)
        Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeMusic() {
    if (music)
        Mix_ResumeMusic();
}

void SdlMixerAudioEngine::stopMusic() {
    if (!music)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

bool SdlMixerAudioEngine::isMusicPlaying() const {
    // The mixer still counts paused music as playing, hence the second test.
    return music && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioEngine::end() {
    if (state != State::Open)
        return;
    // Music and channels stop before their data is freed, and the chunks go while the mixer is
    // still open. nextId is not reset, so ids from before a reopening match no new effect.
    stopMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks)
        Mix_FreeChunk(chunk);
    chunks.clear();
    channelEffects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state = State::Closed;
}

} // namespace engine
