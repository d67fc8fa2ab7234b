#pragma once

// Every sound effect the game plays, named once; VelmSoundManager::getSEList gives them in this order.
namespace SoundFiles {

inline constexpr const char* BUTTON = "Sounds/se_button.mp3";
inline constexpr const char* ADD_FUEL = "Sounds/se_add_fuel.mp3";
inline constexpr const char* BELL = "Sounds/se_bell.mp3";
inline constexpr const char* MOTHER = "Sounds/se_mother.mp3";
inline constexpr const char* PURCHASE = "Sounds/se_purchase.mp3";
inline constexpr const char* SHOT1 = "Sounds/se_shot1.mp3";
inline constexpr const char* SHOT2 = "Sounds/se_shot2.mp3";
inline constexpr const char* WARP_NOISE = "Sounds/se_warp_noise.mp3";
inline constexpr const char* WARP_DONE = "Sounds/se_warp_done.mp3";
inline constexpr const char* KEYBOARD = "Sounds/se_keyboard.mp3";
inline constexpr const char* KANSEI_3SEC_1 = "Sounds/se_kansei_3sec_1.mp3";
inline constexpr const char* KANSEI_3SEC_2 = "Sounds/se_kansei_3sec_2.mp3";
inline constexpr const char* KANSEI_3SEC_3 = "Sounds/se_kansei_3sec_3.mp3";
inline constexpr const char* RING_1 = "Sounds/se_ring_1.mp3";
inline constexpr const char* RING_2 = "Sounds/se_ring_2.mp3";
inline constexpr const char* DRUMS = "Sounds/se_drums.mp3";
inline constexpr const char* TM_ALERT = "Sounds/se_tm_alert.mp3";
inline constexpr const char* MESSAGE = "Sounds/se_message.mp3";
// Played only on the last stage, straight from its file; it is not in the preloaded effect list.
inline constexpr const char* LAST_DRUM = "Sounds/se_last_drum.mp3";

} // namespace SoundFiles
