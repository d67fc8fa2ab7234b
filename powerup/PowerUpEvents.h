#pragma once

// The view events of the power-up screen and its module views, named once. The parameter kind of
// each is fixed and noted beside it.
namespace PowerUpEvents {

// module card → screen, pointer to the sending PowerUpProductView
inline constexpr const char* PRODUCT_SELECTED = "onProductSelected";
// detail window → screen, no parameter
inline constexpr const char* CLOSE_PRODUCT_DETAIL_VIEW = "onCloseProductDetailView";
// screen → main scene, integer Variant: the fuel spent
inline constexpr const char* SOME_THING_POWER_UP = "onSomeThingPowerUp";
// screen → main scene, no parameter
inline constexpr const char* CLOSE_POWER_UP_VIEW = "onClosePowerUpView";

} // namespace PowerUpEvents
