#pragma once

#include "core/SavedKeyTable.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The one way the game plays sound: short effects and the screen's music loop through the engine's
// player, under the player's global sound switch, which the power-up screen toggles and the saved
// state keeps across restarts. While the switch is off nothing reaches the player except the stop of
// pauseAllSound; the music asked for meanwhile starts when the switch comes on. The gains follow the
// stored music and effect volumes. Main thread only.
class VelmSoundManager : public engine::Ref {
public:
    // The one instance, created on first use with the stored switch; it lives for the process.
    static VelmSoundManager* sharedManager();
    // Drops the instance so the next sharedManager() reads the stored switch again (tests, shutdown).
    static void destroyInstance();

    // Plays the effect once when sound is on; 1 in every case.
    int playSound(const std::string& path);
    // Stops every playing effect, whatever the switch says; stopped effects do not resume. The music
    // goes on.
    void pauseAllSound();
    // Makes path the music of the screen: started when sound is on, kept going if it already plays.
    void playMusic(const std::string& path);
    // The music the screen asked for last ("" before any).
    const std::string& getMusicPath() const { return musicPath; }
    // The app left the foreground and came back: the music holds its place meanwhile.
    void pauseMusic();
    void resumeMusic();
    // Reads the stored music and effect volumes again and applies them to the playing music.
    void refreshVolumes();
    // Preloads the global effect list when sound is on.
    void preloadGlobalSounds();
    bool isSoundEnabled() const { return soundEnabled == 1; }

    static void playCommandButtonSound();
    static void playCommonCategoryChangeSound();
    static void playGlobalSoundDirectly(const std::string& path);
    // Unloads the effects, shuts the player down and stores the switch off.
    static void disableSound();
    // Stores the switch on and preloads the effects, which brings the player back.
    static void enableSound();
    // The 18 effect files of the game, in their fixed order.
    static std::vector<std::string> getSEList();

protected:
    VelmSoundManager() = default;
    ~VelmSoundManager() override = default;

private:
    void setUp();
    void startMusic();
    static float readVolume(SavedKey key);

    // 1 on, 0 off; plays happen only when it is exactly 1.
    int soundEnabled = 1;
    float musicGain = 1.0f;
    float effectsGain = 1.0f;
    // The music the screen asked for, and whether the player has it going (false while switched off).
    std::string musicPath;
    bool musicStarted = false;
    bool musicPaused = false;
};
