#pragma once

// The view-event names the main game's views send to the main scene, named once. Receivers compare
// them byte for byte; the parameter kind of each is noted beside it.
namespace GameViewEvents {

// integer Variant: the bottom-tab button number 1–5
inline constexpr const char* BOTTOM_BUTTON_PRESSED = "bottomButtonPressed";
// integer Variant: the product id the player chose on the product strip
inline constexpr const char* PRODUCT_CELL_SELECTED = "onProductsSideTableViewCellSelected";
// no parameter: the product strip closed itself
inline constexpr const char* CLOSE_PRODUCTS_SIDE_TABLE = "onCloseProductsSideTableView";
// the HuntMaterialView itself, ten frames after it was picked
inline constexpr const char* MATERIAL_PICKED = "onMaterialPicked";

} // namespace GameViewEvents
