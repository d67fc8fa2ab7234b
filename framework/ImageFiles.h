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

} // namespace ImageFiles
