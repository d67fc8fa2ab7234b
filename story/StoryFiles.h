#pragma once

// The packaged pictures, fonts and sounds the story events draw and play, named once.
namespace StoryFiles {

inline constexpr const char* BACKGROUND_FOLDER = "Images/event/bg/";
// The members' bust-ups the scripts stand on the stage.
inline constexpr const char* BUST_UP_FOLDER = "Images/event/chara/";
// Pictures named by <IMAGE> must lie under this folder.
inline constexpr const char* PICTURE_FOLDER = "Images/event/";

inline constexpr const char* WHITE_POLY = "Images/util/simple_white_poly.png";
inline constexpr const char* WHITE_ALPHA_POLY = "Images/util/simple_white_alpha_poly.png";
inline constexpr const char* WHITE_RECT = "Images/util/effect_white_rect.png";
inline constexpr const char* MESSAGE_WINDOW = "Images/event/event_msg_window_w_name.png";
// The same window without the name plate, for narration.
inline constexpr const char* MESSAGE_WINDOW_NO_NAME = "Images/event/event_msg_window.png";
inline constexpr const char* NEW_PRODUCT_WINDOW = "Images/event/get_new_product_window.png";
inline constexpr const char* FUTURE_MONITOR = "Images/event/p_future_monitor.png";
inline constexpr const char* FUTURE_SILHOUETTE = "Images/event/p_future_silet.png";
// "%d" is the ending route's id; an ending without a picture of its own shows a plain backdrop.
inline constexpr const char* ENDING_PICTURE_FORMAT = "Images/event/ending/ending_%d.png";
// "%d" is the window's row, 1 to 3.
inline constexpr const char* ROUTE_WINDOW_FORMAT = "Images/game/route_window_%d.png";
inline constexpr const char* BUTTON_BACK_TIME = "Images/common/buttons/butto_back_time.png";
inline constexpr const char* BUTTON_CLOSE = "Images/common/buttons/button_close.png";
inline constexpr const char* BUTTON_PREV = "Images/common/buttons/prev_button.png";
inline constexpr const char* BUTTON_NEXT = "Images/common/buttons/next_button.png";
inline constexpr const char* BUTTON_EMPTY_LONG = "Images/common/buttons/button_empty_long.png";

inline constexpr const char* TM_FONT = "app_fonts/tm_font.fnt";
inline constexpr const char* PRODUCT_FONT = "app_fonts/product_font.fnt";

inline constexpr const char* SE_KEYBOARD = "Sounds/se_keyboard.mp3";
inline constexpr const char* SE_BUTTON = "Sounds/se_button.mp3";
inline constexpr const char* SE_BELL = "Sounds/se_bell.mp3";
inline constexpr const char* SE_TM_ALERT = "Sounds/se_tm_alert.mp3";
inline constexpr const char* SE_MOTHER = "Sounds/se_mother.mp3";
inline constexpr const char* SE_SHOT1 = "Sounds/se_shot1.mp3";
inline constexpr const char* SE_RING_1 = "Sounds/se_ring_1.mp3";
inline constexpr const char* SE_RING_2 = "Sounds/se_ring_2.mp3";
inline constexpr const char* SE_DRUMS = "Sounds/se_drums.mp3";
inline constexpr const char* SE_LAST_DRUM = "Sounds/se_last_drum.mp3";
inline constexpr const char* SE_MESSAGE = "Sounds/se_message.mp3";

} // namespace StoryFiles
