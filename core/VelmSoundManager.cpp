/*
 * Gates the game's sound behind one lazily created manager, which holds the switch, the gains and
 * the music last asked for. Effects go straight to the engine's player when the switch is on,
 * while music is remembered first and then started by startMusic, which both playMusic and
 * enableSound use. musicStarted and musicPaused are kept apart, so music that starts during a
 * pause can be held until resumeMusic.
 */
#include "core/VelmSoundManager.h"

#include "core/GameStore.h"
#include "core/PlayerRecords.h"
#include "core/SoundFiles.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace {

VelmSoundManager* sharedInstance = nullptr;

void storeSoundState(int state) {
    GameStore::setInt(SavedKey::SOUND_STATE, state);
}

} // namespace

VelmSoundManager* VelmSoundManager::sharedManager() {
    if (!sharedInstance) {
        sharedInstance = new VelmSoundManager;
        sharedInstance->setUp();
    }
    return sharedInstance;
}

void VelmSoundManager::destroyInstance() {
    if (sharedInstance)
        sharedInstance->release();
    sharedInstance = nullptr;
}

void VelmSoundManager::setUp() {
    // A missing key means on; nothing is preloaded here, the player loads effects on their first play.
    soundEnabled = GameStore::getInt(SavedKey::SOUND_STATE, 1) != 0 ? 1 : 0;
    // musicStarted is still false here, so this fills the gains without touching the player.
    refreshVolumes();
}

float VelmSoundManager::readVolume(SavedKey key) {
    constexpr int fullVolume = 100;
    // Out-of-range values are clamped before scaling: 130 gives 1.0, -5 gives 0.0 and 35 gives
    // 0.35.
    return float(std::clamp(GameStore::getInt(key, fullVolume), 0, fullVolume)) / fullVolume;
}

void VelmSoundManager::refreshVolumes() {
    musicGain = readVolume(SavedKey::MUSIC_VOLUME);
    effectsGain = readVolume(SavedKey::EFFECTS_VOLUME);
    // Effects need no push, since playSound passes the current effectsGain with each play.
    if (musicStarted)
        engine::AudioEngine::getInstance()->setMusicGain(musicGain);
}

void VelmSoundManager::playMusic(const std::string& path) {
    // With the switch off a repeated request has nothing to start, so it returns before the path
    // is marked as heard again.
    if (path == musicPath && (musicStarted || soundEnabled != 1))
        return;
    musicPath = path;
    PlayerRecords::markMusicHeard(path);
    startMusic();
}

void VelmSoundManager::startMusic() {
    musicStarted = soundEnabled == 1 && !musicPath.empty();
    if (!musicStarted)
        return;
    engine::AudioEngine* player = engine::AudioEngine::getInstance();
    player->playMusic(musicPath, musicGain);
    // Music asked for in the background waits for the foreground.
    if (musicPaused)
        player->pauseMusic();
}

void VelmSoundManager::pauseMusic() {
    // Set even without music playing, because startMusic reads it to hold music that begins later.
    musicPaused = true;
    if (musicStarted)
        engine::AudioEngine::getInstance()->pauseMusic();
}

void VelmSoundManager::resumeMusic() {
    musicPaused = false;
    if (musicStarted)
        engine::AudioEngine::getInstance()->resumeMusic();
}

int VelmSoundManager::playSound(const std::string& path) {
    if (soundEnabled == 1)
        engine::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, effectsGain);
    return 1;
}

void VelmSoundManager::pauseAllSound() {
    engine::AudioEngine::getInstance()->stopAllEffects();
}

void VelmSoundManager::preloadGlobalSounds() {
    if (soundEnabled != 1)
        return;
    for (const std::string& path : getSEList())
        engine::AudioEngine::getInstance()->preloadEffect(path);
}

void VelmSoundManager::playCommandButtonSound() {
    sharedManager()->playSound(SoundFiles::BUTTON);
}

void VelmSoundManager::playCommonCategoryChangeSound() {
    sharedManager()->playSound(SoundFiles::BUTTON);
}

void VelmSoundManager::playGlobalSoundDirectly(const std::string& path) {
    sharedManager()->playSound(path);
}

void VelmSoundManager::disableSound() {
    VelmSoundManager* manager = sharedManager();
    engine::AudioEngine* player = engine::AudioEngine::getInstance();
    for (const std::string& path : getSEList())
        player->unloadEffect(path);
    player->end();
    // musicPath is kept, so enableSound can start the same music again; the cleared flag keeps
    // pauses and volume changes from reaching the ended player.
    manager->musicStarted = false;
    manager->soundEnabled = 0;
    storeSoundState(0);
}

void VelmSoundManager::enableSound() {
    VelmSoundManager* manager = sharedManager();
    // Must come first: preloadGlobalSounds and startMusic both return early while the switch is
    // off.
    manager->soundEnabled = 1;
    manager->preloadGlobalSounds();
    if (!manager->musicStarted)
        manager->startMusic();
    storeSoundState(1);
}

std::vector<std::string> VelmSoundManager::getSEList() {
    // Shared by preloading and by the unloading in disableSound, so a file added here gets both.
    return {SoundFiles::BUTTON,        SoundFiles::ADD_FUEL,      SoundFiles::BELL,
            SoundFiles::MOTHER,        SoundFiles::PURCHASE,      SoundFiles::SHOT1,
            SoundFiles::SHOT2,         SoundFiles::WARP_NOISE,    SoundFiles::WARP_DONE,
            SoundFiles::KEYBOARD,      SoundFiles::KANSEI_3SEC_1, SoundFiles::KANSEI_3SEC_2,
            SoundFiles::KANSEI_3SEC_3, SoundFiles::RING_1,        SoundFiles::RING_2,
            SoundFiles::DRUMS,         SoundFiles::TM_ALERT,      SoundFiles::MESSAGE};
}
