/*
 * Drives the settings screen's values from one table that gives each setting its store key,
 * default, choices and label. Reading falls back to the default, stepping moves to the nearest
 * choice in the given direction, and describing turns the value into display text. Sound is the
 * exception: its state is read from and switched through VelmSoundManager, never written to the
 * store here.
 */
#include "core/PlayerSettings.h"

#include "core/GameStore.h"
#include "core/VelmSoundManager.h"
#include "core/VelmUtil.h"
#include "engine/io/UserDefault.h"

#include <cstdio>
#include <vector>

namespace {

struct Spec {
    PlayerSettings::Setting setting;
    SavedKey key;
    int defaultValue;
    // In the order "up" moves through; on/off settings have {0, 1}.
    std::vector<int> choices;
    const char* label;
};

// Text speed 0 shows a page at once: the fastest, so it is the last choice.
const Spec specs[] = {
    {PlayerSettings::Setting::MUSIC_VOLUME,
     SavedKey::MUSIC_VOLUME,
     100,
     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
     "音楽の音量"},
    {PlayerSettings::Setting::EFFECTS_VOLUME,
     SavedKey::EFFECTS_VOLUME,
     100,
     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
     "効果音の音量"},
    {PlayerSettings::Setting::TEXT_SPEED, SavedKey::TEXT_SPEED, 0, {10, 20, 40, 80, 0}, "文字の速さ"},
    {PlayerSettings::Setting::AUTO_ADVANCE, SavedKey::AUTO_ADVANCE, 0, {0, 1}, "自動で進む"},
    {PlayerSettings::Setting::AUTO_ADVANCE_DELAY,
     SavedKey::AUTO_ADVANCE_DELAY,
     1500,
     {500, 1000, 1500, 2000, 3000, 4000, 5000},
     "進むまでの間"},
    {PlayerSettings::Setting::SKIP_READ_PAGES, SavedKey::SKIP_READ_PAGES, 0, {0, 1}, "既読を飛ばす"},
    {PlayerSettings::Setting::TEXT_SIZE, SavedKey::TEXT_SIZE, 0, {0, 1}, "文字の大きさ"},
    {PlayerSettings::Setting::HIGH_CONTRAST_WINDOW,
     SavedKey::HIGH_CONTRAST_WINDOW,
     0,
     {0, 1},
     "ハイコントラスト"},
    {PlayerSettings::Setting::SOUND, SavedKey::SOUND_STATE, 1, {0, 1}, "サウンド"},
};

// Falls back to the first row, the music volume, for a setting without a row, so a new setting
// needs its row here or it would read and write that volume.
const Spec& findSpec(PlayerSettings::Setting setting) {
    for (const Spec& spec : specs)
        if (spec.setting == setting)
            return spec;
    return specs[0];
}

// Where a value stands among the choices, read as a number on the choices' own scale: text speed 0
// is above every other speed.
int rankOf(const Spec& spec, int value) {
    // 1 << 30 lies above every listed speed, so stepping up from 80 reaches 0 and stepping down
    // from 0 reaches 80.
    if (spec.setting == PlayerSettings::Setting::TEXT_SPEED && value <= 0)
        return 1 << 30;
    return value;
}

} // namespace

int PlayerSettings::getValue(Setting setting) {
    if (setting == Setting::SOUND)
        return VelmSoundManager::sharedManager()->isSoundEnabled() ? 1 : 0;
    const Spec& spec = findSpec(setting);
    return GameStore::getInt(spec.key, spec.defaultValue);
}

// Two choices make a setting on/off. A third choice added to a row therefore also changes how step
// moves through it.
bool PlayerSettings::isOnOff(Setting setting) {
    return findSpec(setting).choices.size() == 2;
}

// Compares ranks instead of looking up a position, so a stored value that is not among the choices
// still moves: a volume of 25 goes up to 30 or down to 20. At either end no choice is found and
// the value stays, without wrapping round.
void PlayerSettings::step(Setting setting, int direction) {
    const Spec& spec = findSpec(setting);
    int current = getValue(setting);
    int next = current;
    if (isOnOff(setting)) {
        // The direction plays no part here: both ways flip the value.
        next = current != 0 ? 0 : 1;
    } else if (direction > 0) {
        for (auto it = spec.choices.begin(); it != spec.choices.end(); ++it)
            if (rankOf(spec, *it) > rankOf(spec, current)) {
                next = *it;
                break;
            }
    } else {
        // Searched from the back, so the first lower choice met is the nearest one.
        for (auto it = spec.choices.rbegin(); it != spec.choices.rend(); ++it)
            if (rankOf(spec, *it) < rankOf(spec, current)) {
                next = *it;
                break;
            }
    }
    // At an end of the range nothing is stored and the sound manager is not called.
    if (next == current)
        return;
    if (setting == Setting::SOUND) {
        // The switch does more than store itself: it unloads or preloads the effects.
        if (next)
            VelmSoundManager::enableSound();
        else
            VelmSoundManager::disableSound();
        return;
    }
    GameStore::setInt(spec.key, next);
    // A loop already playing takes its new gain at once.
    if (setting == Setting::MUSIC_VOLUME || setting == Setting::EFFECTS_VOLUME)
        VelmSoundManager::sharedManager()->refreshVolumes();
}

std::string PlayerSettings::getLabel(Setting setting) {
    return findSpec(setting).label;
}

// Works from the value as stored, not from the choices: a text speed of 40 reads "毎秒40字", and one
// of 0 or less reads as instant.
std::string PlayerSettings::describeValue(Setting setting) {
    int value = getValue(setting);
    switch (setting) {
    case Setting::MUSIC_VOLUME:
    case Setting::EFFECTS_VOLUME:
        return std::to_string(value) + "%";
    case Setting::TEXT_SPEED:
        return value <= 0 ? "一瞬" : "毎秒" + std::to_string(value) + "字";
    case Setting::AUTO_ADVANCE_DELAY: {
        char seconds[16];
        // Milliseconds become seconds with one decimal, so 1500 gives "1.5秒". Even the largest int
        // gives only nine characters, 2147483.6, before the unit, which fits the buffer.
        std::snprintf(seconds, sizeof seconds, "%.1f秒", value / 1000.0);
        return seconds;
    }
    case Setting::TEXT_SIZE:
        return value ? "大きめ" : "標準";
    case Setting::AUTO_ADVANCE:
    case Setting::SKIP_READ_PAGES:
    case Setting::HIGH_CONTRAST_WINDOW:
    case Setting::SOUND:
        return value ? "オン" : "オフ";
    }
    return "";
}
