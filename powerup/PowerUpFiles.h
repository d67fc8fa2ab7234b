/*
 * Holds path constants only; being inline, they can be included by several sources and still have
 * one definition each.
 */
#pragma once

// The pictures and fonts of the power-up screen and its module views, named once.
namespace PowerUpFiles {

inline constexpr const char* LEVELS = "Images/powerup/powerup_levels.png";
inline constexpr const char* PRODUCT_WINDOW = "Images/powerup/powerup_product_window.png";
inline constexpr const char* PRODUCT_WINDOW_BG = "Images/powerup/powerup_product_window_bg.png";
// The file numbers run against the states: button_2 is the on picture and button_1 the off one, so
// choose by constant, not by number.
inline constexpr const char* SOUND_ON = "Images/info/sound_button_2.png";
inline constexpr const char* SOUND_OFF = "Images/info/sound_button_1.png";
inline constexpr const char* PREV_BUTTON = "Images/common/buttons/prev_button.png";
inline constexpr const char* NEXT_BUTTON = "Images/common/buttons/next_button.png";
inline constexpr const char* TM_FONT = "app_fonts/tm_font.fnt";
inline constexpr const char* PRODUCT_FONT = "app_fonts/product_font.fnt";
inline constexpr const char* ARIAL_BOLD_FONT = "app_fonts/arial_bold_font.fnt";

} // namespace PowerUpFiles
