#pragma once

// The packaged pictures the scene framework draws, named once.
namespace ImageFiles {

inline constexpr const char* BUTTON_OK = "Images/common/buttons/button_ok.png";
inline constexpr const char* BUTTON_CANCEL = "Images/common/buttons/button_cancel.png";
inline constexpr const char* SIMPLE_WHITE_POLY = "Images/util/simple_white_poly.png";
inline constexpr const char* COMMON_WINDOW_LINE = "Images/util/common_window_line.png";
inline constexpr const char* BANNER_BACKDROP = "Images/norle/norle_adarea.png";
inline constexpr const char* BUTTON_CLOSE = "Images/common/buttons/button_close.png";
inline constexpr const char* NOT_ENOUGH_MATERIAL_ICON = "Images/game/tableview/not_enought_material_icon.png";

// The text tutorial's picture window and the guide's bust-up beside every tutorial window.
inline constexpr const char* TUTORIAL_PICTURE_WINDOW = "Images/war/war_battle_tutorial_window.png";
inline constexpr const char* TUTORIAL_BUST_UP = "Images/event/tm_bustup.png";

// The boost shop: its buttons, the waiting overlay and the movie and share buttons' pictures.
inline constexpr const char* BUTTON_EMPTY = "Images/common/buttons/button_empty.png";
inline constexpr const char* CONNECTION_LOADING = "Images/common/common_loading_image.png";
inline constexpr const char* GAME_ICON = "Images/common/game_icon.png";
inline constexpr const char* BOOST_ITEM_BY_AD = "Images/purchase/boost_item_by_ad.png";
inline constexpr const char* BOOST_ITEM_BY_TWEET = "Images/purchase/boost_item_by_tweet.png";
inline constexpr const char* BOOST_ITEM_WAIT = "Images/purchase/boost_item_wait.png";

} // namespace ImageFiles
