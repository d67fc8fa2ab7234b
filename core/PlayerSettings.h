#pragma once

#include <string>

// The player's comfort settings as the settings panel shows and changes them: each one's stored value
// (its default while the key is missing, so an untouched store plays exactly as before), the choices
// the panel steps through, and the text it shows. The music player and the script reader read the same
// keys (SavedKeyTable) on their own. Main thread only.
class PlayerSettings {
public:
    enum class Setting {
        MUSIC_VOLUME,
        EFFECTS_VOLUME,
        TEXT_SPEED,
        AUTO_ADVANCE,
        AUTO_ADVANCE_DELAY,
        SKIP_READ_PAGES,
        TEXT_SIZE,
        HIGH_CONTRAST_WINDOW,
        // The power-up screen's sound switch (VelmSoundManager), shown here as well.
        SOUND,
    };
    static constexpr int settingCount = 9;

    static int getValue(Setting setting);
    // Moves to the next choice up (direction > 0) or down; an on/off setting flips. A stored value between
    // two choices moves to the neighbouring one; at either end it stays.
    static void step(Setting setting, int direction);
    static bool isOnOff(Setting setting);
    // The row's name and its value as the panel shows them, in Japanese.
    static std::string getLabel(Setting setting);
    static std::string describeValue(Setting setting);
};
