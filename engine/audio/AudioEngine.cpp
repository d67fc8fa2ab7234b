/*
 * Keeps the process-wide audio engine in a function-local static, created as the silent one on
 * first use, so getInstance does not return null.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SilentAudioEngine.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    return installed().get();
}

// Destroys the engine installed before, so pointers taken earlier from getInstance must not be
// used afterwards.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    installed() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

} // namespace engine
