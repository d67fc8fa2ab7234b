/*
 * Puts a silent engine in place of the global audio engine on construction and takes it out on
 * destruction, so the object must live as long as the game code under test plays sounds.
 */
#pragma once

#include "engine/audio/SilentAudioEngine.h"

#include <memory>
#include <string>

// A silent player installed for the test's lifetime, which keeps the effects and music the game played.
class RecordingAudio {
public:
    RecordingAudio() {
        auto engine = std::make_unique<engine::SilentAudioEngine>();
        // Taken before the move below, which leaves the unique pointer empty.
        player = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
    }
    ~RecordingAudio() { engine::AudioEngine::setInstance(nullptr); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    // Counts exact path matches, repeats included.
    int countPlayed(const std::string& path) const {
        int count = 0;
        for (const auto& effect : player->getPlayedEffects())
            count += effect.path == path;
        return count;
    }
    void clearRecord() { player->clearRecord(); }
    const std::string& getMusicPath() const { return player->getMusicPath(); }
    engine::SilentAudioEngine::MusicState getMusicState() const { return player->getMusicState(); }

private:
    engine::SilentAudioEngine* player = nullptr;
};
