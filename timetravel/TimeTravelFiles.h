/*
 * Keeps resource paths as inline constexpr pointers, so sources that include them share one
 * definition and a moved picture is changed in one place. The paths are relative to the resource
 * root; the content checker opens TM_FONT through that root to measure the warp's titles.
 */
#pragma once

// The pictures of the information window, the time line and the warp, named once.
namespace TimeTravelFiles {

inline constexpr const char* ROUTE_WINDOW = "Images/game/route_window.png";
inline constexpr const char* EVENT_LIST_BUTTON = "Images/info/event_list_button.png";
inline constexpr const char* ROUTE_LINE_2 = "Images/info/route_line_2.png";
inline constexpr const char* ROUTE_LINE_3 = "Images/info/route_line_3.png";
inline constexpr const char* ROUTE_DONE_ICON = "Images/info/route_done_icon.png";
inline constexpr const char* ROUTE_END_ICON = "Images/info/route_end_icon.png";
inline constexpr const char* BUTTON_TRAVEL = "Images/info/button_travel.png";
inline constexpr const char* WINDOW_LINE_VERTICAL = "Images/util/common_window_line_h.png";
inline constexpr const char* NOISE = "Images/common/noise.png";
inline constexpr const char* TM_FONT = "app_fonts/tm_font.fnt";
inline constexpr const char* PRODUCT_FONT = "app_fonts/product_font.fnt";

} // namespace TimeTravelFiles
