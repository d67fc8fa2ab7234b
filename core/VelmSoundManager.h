#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The one way the game plays sound: short effects through the engine's effect player, under the
// player's global sound switch, which the power-up screen toggles and the saved state keeps across
// restarts. While the switch is off nothing reaches the player except the stop of pauseAllSound.
// Main thread only.
class VelmSoundManager : public engine::Ref {
public:
    // The one instance, created on first use with the stored switch; it lives for the process.
    static VelmSoundManager* sharedManager();
    // Drops the instance so the next sharedManager() reads the stored switch again (tests, shutdown).
    static void destroyInstance();

    // Plays the effect once when sound is on; 1 in every case.
    int playSound(const std::string& path);
    // Stops every playing effect, whatever the switch says; stopped effects do not resume.
    void pauseAllSound();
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

    // 1 on, 0 off; plays happen only when it is exactly 1.
    int soundEnabled = 1;
};
